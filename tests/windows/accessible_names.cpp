// accessible_names TITLE: prints what a screen reader is told of the visible window titled
// TITLE and of every window inside it, one line each, each window followed by its simple
// children (things that a window draws and tells of itself, with no window of their own),
// "name<TAB>description<TAB>role<TAB>value<TAB>states<TAB>class", as the windows' accessible
// objects give them (the empty text where they give none; the value is what a text box holds;
// the states "shown" or "hidden", then "read-only" where it holds), and last the window's class
// ("Button", "Static", "Edit"), which tells the kinds apart where the role is only "client", as
// Wine's gives for the system's controls. The topmost such window is told: a message box titled as
// the game rather than the game under it. Exit status 1, with the reason, when no such window is
// there or a window has no accessible object.

#include <windows.h>
// after windows.h
#include <initguid.h>
// after initguid.h: the interface ids are defined here
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "window_search.h"

namespace {

using tavlora::windows::testing::utf8;
using tavlora::windows::testing::visibleWindowTitled;
using tavlora::windows::testing::windowsInside;

// A text on one line of the output: tabs and line breaks become blanks.
std::string oneLine(const wchar_t* text) {
    std::string line = utf8(text);
    for (char& c : line) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
}

// The role in the system's words ("push button", "text", "editable text").
std::string roleOf(IAccessible* object, VARIANT self) {
    VARIANT role;
    ::VariantInit(&role);
    if (FAILED(object->get_accRole(self, &role)) || role.vt != VT_I4) {
        ::VariantClear(&role);
        return {};
    }
    wchar_t text[128] = {};
    ::GetRoleTextW(static_cast<DWORD>(role.lVal), text, 128);
    return oneLine(text);
}

std::string statesOf(IAccessible* object, VARIANT self) {
    VARIANT state;
    ::VariantInit(&state);
    if (FAILED(object->get_accState(self, &state)) || state.vt != VT_I4) {
        ::VariantClear(&state);
        return "shown";
    }
    std::string states = (state.lVal & STATE_SYSTEM_INVISIBLE) == 0 ? "shown" : "hidden";
    if ((state.lVal & STATE_SYSTEM_READONLY) != 0) {
        states += " read-only";
    }
    return states;
}

// One line of what object tells of child (CHILDID_SELF: of itself), kind its window's class.
void printTold(IAccessible* object, long child, const std::string& kind) {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = child;
    BSTR name = nullptr;
    BSTR description = nullptr;
    BSTR value = nullptr;
    if (FAILED(object->get_accName(self, &name))) {
        name = nullptr;
    }
    if (FAILED(object->get_accDescription(self, &description))) {
        description = nullptr;
    }
    if (FAILED(object->get_accValue(self, &value))) {
        value = nullptr;
    }
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", oneLine(name).c_str(), oneLine(description).c_str(),
                roleOf(object, self).c_str(), oneLine(value).c_str(),
                statesOf(object, self).c_str(), kind.c_str());
    ::SysFreeString(name);
    ::SysFreeString(description);
    ::SysFreeString(value);
}

// The simple children of object, as a screen reader walks them: those with no object and no
// window of their own, such as the tiles a board draws itself (a child that is a window is told
// as one of the windows).
void printChildren(IAccessible* object, const std::string& kind) {
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) {
        return;
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(::AccessibleChildren(object, 0, count, children.data(), &got))) {
        return;
    }
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        if (child.vt == VT_I4) {
            printTold(object, child.lVal, kind);
        }
        ::VariantClear(&child);
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: accessible_names TITLE\n");
        return 2;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const HWND found = visibleWindowTitled(argv[1]);
    if (found == nullptr) {
        std::fprintf(stderr, "accessible_names: no visible window titled %s\n",
                     utf8(argv[1]).c_str());
        return 1;
    }
    std::vector<HWND> windows{found};
    const std::vector<HWND> inside = windowsInside(found);
    windows.insert(windows.end(), inside.begin(), inside.end());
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
        wchar_t kind[64] = {};
        ::GetClassNameW(window, kind, 64);
        printTold(object, CHILDID_SELF, oneLine(kind));
        printChildren(object, oneLine(kind));
        object->Release();
    }
    return 0;
}
