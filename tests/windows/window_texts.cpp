// window_texts TITLE: prints what a player reads in every visible window whose title begins with
// TITLE (a wizard, whose pages end its title differently, and the message boxes it shows): a line
// "window<TAB>title" for each, then one line for each visible window inside it,
// "class<TAB>text", and for a check box or radio button a third field, "checked" or "unchecked".
// Exit status 1, with the reason, when no such window is there.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring title;
    std::vector<HWND> found;
};

// Asked of the window itself (WM_GETTEXT), as a text box in another program tells its text only
// so; two seconds at most for a window that does not answer.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) {
        return L"(no answer)";
    }
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, length + 1,
                               reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                               &copied)) {
        return L"(no answer)";
    }
    text.resize(copied);
    return text;
}

std::wstring titleOf(HWND window) {
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    return title;
}

BOOL CALLBACK findTitled(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    if (::IsWindowVisible(window) && titleOf(window).starts_with(search->title)) {
        search->found.push_back(window);
    }
    return TRUE;
}

// Visible: the window and every window around it are on show.
BOOL CALLBACK collectVisible(HWND window, LPARAM data) {
    if (::IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    }
    return TRUE;
}

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(
        CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                          length, nullptr, nullptr);
    return bytes;
}

// Line breaks in a text shown as a blank, so that one window stays one line.
std::string oneLine(const std::wstring& text) {
    std::string line = utf8(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return line;
}

bool isCheckable(HWND window, const std::wstring& className) {
    if (className != L"Button") {
        return false;
    }
    const auto type = static_cast<unsigned>(::GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
           type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_texts TITLE\n");
        return 2;
    }
    Search search{argv[1], {}};
    ::EnumWindows(findTitled, reinterpret_cast<LPARAM>(&search));
    if (search.found.empty()) {
        std::fprintf(stderr, "window_texts: no visible window whose title begins with %s\n",
                     utf8(argv[1]).c_str());
        return 1;
    }
    for (HWND top : search.found) {
        std::printf("window\t%s\n", oneLine(titleOf(top)).c_str());
        std::vector<HWND> inside;
        ::EnumChildWindows(top, collectVisible, reinterpret_cast<LPARAM>(&inside));
        for (HWND window : inside) {
            wchar_t className[64] = {};
            ::GetClassNameW(window, className, 64);
            std::printf("%s\t%s", utf8(className).c_str(), oneLine(textOf(window)).c_str());
            if (isCheckable(window, className)) {
                const bool checked =
                    ::SendMessageW(window, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
                std::printf("\t%s", checked ? "checked" : "unchecked");
            }
            std::printf("\n");
        }
    }
    return 0;
}
