// accessible_names TITLE: prints what a screen reader is told of the visible window titled
// TITLE and of every window inside it, one line each, "name<TAB>description", as the windows'
// accessible objects give them (the empty text where they give none). Exit status 1, with the
// reason, when no such window is there or a window has no accessible object.

#include <windows.h>
// after windows.h
#include <initguid.h>
// after initguid.h: the interface ids are defined here
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK findTitled(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    if (::IsWindowVisible(window) && search->title == title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collect(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

std::string utf8(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: accessible_names TITLE\n");
        return 2;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Search search{argv[1]};
    ::EnumWindows(findTitled, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::fprintf(stderr, "accessible_names: no visible window titled %s\n",
                     utf8(argv[1]).c_str());
        return 1;
    }
    std::vector<HWND> windows{search.found};
    ::EnumChildWindows(search.found, collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        IAccessible* object = nullptr;
        const HRESULT got =
            ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         reinterpret_cast<void**>(&object));
        if (FAILED(got) || object == nullptr) {
            std::fprintf(stderr, "accessible_names: window %p has no accessible object: 0x%08lx\n",
                         static_cast<void*>(window), static_cast<unsigned long>(got));
            return 1;
        }
        VARIANT self;
        ::VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        BSTR description = nullptr;
        if (FAILED(object->get_accName(self, &name))) {
            name = nullptr;
        }
        if (FAILED(object->get_accDescription(self, &description))) {
            description = nullptr;
        }
        std::printf("%s\t%s\n", utf8(name).c_str(), utf8(description).c_str());
        ::SysFreeString(name);
        ::SysFreeString(description);
        object->Release();
    }
    return 0;
}
