// journal_holder FILE HOW [wait]: another program holding the table's journal open for reading,
// as a virus scanner, an indexer or a sync client does. HOW is "delete" (it lets others read,
// write and remove the file meanwhile), "no-delete" (read and write only: a removal fails while
// it holds the file) or "move" (as "delete", and it may remove or rename the file itself, as a
// sync client does: only an open that lets others remove the file gets past it). With "wait" it
// tries again and again until the file is there and opens it the moment it appears. It writes one
// byte to its standard output once it holds the file, and lets go when its standard input ends.

#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 3 || argc > 4) {
        return 2;
    }
    const bool move = std::wcscmp(argv[2], L"move") == 0;
    const bool deleteSharing = move || std::wcscmp(argv[2], L"delete") == 0;
    const bool wait = argc == 4 && std::wcscmp(argv[3], L"wait") == 0;
    const DWORD sharing =
        FILE_SHARE_READ | FILE_SHARE_WRITE | (deleteSharing ? FILE_SHARE_DELETE : 0);
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (;;) {
        file = ::CreateFileW(argv[1], GENERIC_READ | (move ? DELETE : 0), sharing, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || !wait) {
            break;
        }
        // Told to stop before the file ever appeared: its input ended.
        DWORD waiting = 0;
        if (::PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr) == 0) {
            return 3;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    const char held = 'h';
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), &held, 1, &written, nullptr);
    char byte = 0;
    DWORD read = 0;
    while (::ReadFile(input, &byte, 1, &read, nullptr) != 0 && read != 0) {
    }
    ::CloseHandle(file);
    return 0;
}
