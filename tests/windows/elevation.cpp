// elevation: a program's administrator rights, as User Account Control splits them.
//   elevation limited COMMAND_LINE  runs COMMAND_LINE with the limited half of this process's
//       token, as Windows starts a program from the desktop of an administrator with User Account
//       Control on, waits for it and exits with its status.
//   elevation of TITLE  prints the elevation of the process of the visible window titled TITLE:
//       "full" (the administrator half of a split token), "limited" (the other half) or
//       "default" (no split token), then whether it is elevated, "elevated" or "not elevated".
// Exit status 3, with what failed and why, when Windows refuses a step.

#include <windows.h>

#include <cstdio>
#include <string>

#include "window_search.h"

namespace {

using tavlora::windows::testing::utf8;
using tavlora::windows::testing::visibleWindowTitled;

int failed(const char* what) {
    std::fprintf(stderr, "elevation: %s failed: error %lu\n", what,
                 static_cast<unsigned long>(::GetLastError()));
    return 3;
}

int runLimited(const wchar_t* commandLine) {
    HANDLE own = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &own)) {
        return failed("OpenProcessToken");
    }
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!::GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size)) {
        return failed("GetTokenInformation(TokenLinkedToken)");
    }
    TOKEN_ELEVATION_TYPE type{};
    if (!::GetTokenInformation(linked.LinkedToken, TokenElevationType, &type, sizeof type, &size)) {
        return failed("GetTokenInformation(TokenElevationType)");
    }
    if (type != TokenElevationTypeLimited) {
        std::fprintf(stderr, "elevation: this process's linked token is not the limited one (%d)\n",
                     static_cast<int>(type));
        return 3;
    }
    HANDLE limited = nullptr;
    if (!::DuplicateTokenEx(linked.LinkedToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation,
                            TokenPrimary, &limited)) {
        return failed("DuplicateTokenEx");
    }
    std::wstring line = commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessAsUserW(limited, nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, &started)) {
        return failed("CreateProcessAsUser");
    }
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    ::CloseHandle(limited);
    ::CloseHandle(linked.LinkedToken);
    ::CloseHandle(own);
    return static_cast<int>(status);
}

int elevationOf(const wchar_t* title) {
    const HWND found = visibleWindowTitled(title);
    if (found == nullptr) {
        std::fprintf(stderr, "elevation: no visible window titled %s\n", utf8(title).c_str());
        return 1;
    }
    DWORD id = 0;
    ::GetWindowThreadProcessId(found, &id);
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) {
        return failed("OpenProcess");
    }
    HANDLE token = nullptr;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return failed("OpenProcessToken");
    }
    TOKEN_ELEVATION_TYPE type{};
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size) ||
        !::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) {
        return failed("GetTokenInformation");
    }
    const char* kind = type == TokenElevationTypeFull      ? "full"
                       : type == TokenElevationTypeLimited ? "limited"
                                                           : "default";
    std::printf("%s %s\n", kind, elevation.TokenIsElevated ? "elevated" : "not elevated");
    ::CloseHandle(token);
    ::CloseHandle(process);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc == 3 && std::wstring(argv[1]) == L"limited") {
        return runLimited(argv[2]);
    }
    if (argc == 3 && std::wstring(argv[1]) == L"of") {
        return elevationOf(argv[2]);
    }
    std::fprintf(stderr, "usage: elevation limited COMMAND_LINE | elevation of TITLE\n");
    return 2;
}
