#include "windows/name_prompt.h"

#include <set>
#include <string_view>
#include <vector>

#include "game/texts.h"
#include "windows/look.h"
#include "windows/wide_text.h"
#include "windows/windows_error.h"

namespace tavlora::windows {

namespace {

namespace texts = game::texts;

constexpr int kNameBox = 100;
constexpr int kPrompt = 101;

// A dialog template built in memory: the header, then each control, every one on a DWORD
// boundary, in dialog units.
class DialogTemplate {
public:
    // The order of the writes is the binary format Windows reads, so none may be moved or dropped.
    // The point size and font name belong there only because the style holds DS_SETFONT.
    DialogTemplate(DWORD style, short width, short height, std::wstring_view title,
                   std::wstring_view font, WORD points) {
        putDword(style);
        putDword(0);  // extended style
        // The two DWORDs before it take four words, so this is 4. An index stays valid when the
        // vector grows, where a pointer would not.
        countAt_ = words_.size();
        putWord(0);  // the number of controls, counted as they are added
        for (short figure : {short{0}, short{0}, width, height}) {
            putWord(static_cast<WORD>(figure));
        }
        putWord(0);  // no menu
        putWord(0);  // the standard dialog class
        putText(title);
        putWord(points);
        putText(font);
    }

    // Appends one control and then raises the header's count. Tab order follows the order of these
    // calls.
    void add(DWORD style, short x, short y, short width, short height, WORD id, WORD type,
             std::wstring_view text) {
        align();
        putDword(WS_CHILD | WS_VISIBLE | style);
        putDword(0);
        for (short figure : {x, y, width, height}) {
            putWord(static_cast<WORD>(figure));
        }
        // The id takes one word here because this is the plain DLGTEMPLATE format, not the
        // extended one.
        putWord(id);
        putWord(0xFFFF);  // a predefined class, by its atom
        putWord(type);
        putText(text);
        putWord(0);  // no creation data
        ++words_[countAt_];
    }

    // The pointer is into the vector, so it holds only until the next add and as long as this
    // object lives.
    [[nodiscard]] const DLGTEMPLATE* data() const {
        return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
    }

private:
    void putWord(WORD word) { words_.push_back(word); }
    void putDword(DWORD value) {
        putWord(LOWORD(value));
        putWord(HIWORD(value));
    }
    void putText(std::wstring_view text) {
        for (wchar_t c : text) {
            putWord(static_cast<WORD>(c));
        }
        putWord(0);
    }
    // One zero word is enough, as everything is written in whole words. A control with empty text
    // takes 13 words, so one that starts on a DWORD boundary leaves an odd size and the next
    // control gets a padding word.
    void align() {
        if (words_.size() % 2 != 0) {
            putWord(0);
        }
    }

    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;

// Keys pressed before the prompt was on show (a held arrow, a quick player's next keys after the
// solving move) are not the prompt's: those queued when it shows are dropped, and so are the
// repeats of a key held since before then. The name box's own procedure is called for the rest.
constexpr UINT kDropQueuedKeys = WM_APP + 1;

struct TypedAheadKeys {
    WNDPROC boxProcedure = nullptr;
    std::set<WPARAM> pressedSinceShown;
};

// What the prompt's window procedures share for one prompt.
struct NameAsked {
    std::string name;
    TypedAheadKeys keys;
    HFONT font = nullptr;
};

// Every control in the message font at the prompt's dpi, as the table window's are.
void useMessageFont(HWND dialog, NameAsked& ask) {
    ask.font = makeMessageFont(Dpi(::GetDpiForWindow(dialog)));
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(ask.font), FALSE);
    }
}

LRESULT CALLBACK nameBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* keys = reinterpret_cast<TypedAheadKeys*>(::GetWindowLongPtrW(box, GWLP_USERDATA));
    const bool repeat = (lParam & (LPARAM{1} << 30)) != 0;
    if (message == WM_KEYDOWN) {
        if (!repeat) {
            keys->pressedSinceShown.insert(wParam);
        } else if (keys->pressedSinceShown.count(wParam) == 0) {
            // The character its translation queued, if any: an arrow has none, and the next
            // key typed keeps its own.
            MSG character;
            ::PeekMessageW(&character, box, WM_CHAR, WM_CHAR, PM_REMOVE);
            return 0;
        }
    }
    return ::CallWindowProcW(keys->boxProcedure, box, message, wParam, lParam);
}

void dropQueuedKeys() {
    MSG queued;
    while (::PeekMessageW(&queued, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) != FALSE) {
    }
}

INT_PTR CALLBACK promptProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            HWND box = ::GetDlgItem(dialog, kNameBox);
            ::SetWindowTextW(box, wide(texts::kNameDefault).c_str());
            ::SendMessageW(box, EM_SETSEL, 0, -1);
            ::SetFocus(box);
            auto* ask = reinterpret_cast<NameAsked*>(lParam);
            try {
                useMessageFont(dialog, *ask);
            } catch (const std::runtime_error&) {
                // the template's font, the same message font at the system's dpi, stays
            }
            ::SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&ask->name));
            ::SetWindowLongPtrW(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&ask->keys));
            ask->keys.boxProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&nameBoxProcedure)));
            // A posted message comes before the keys in the queue: by then the prompt shows.
            ::PostMessageW(dialog, kDropQueuedKeys, 0, 0);
            return FALSE;  // the focus is set
        }
        case kDropQueuedKeys:
            dropQueuedKeys();
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* name = reinterpret_cast<std::string*>(::GetWindowLongPtrW(dialog, DWLP_USER));
                HWND box = ::GetDlgItem(dialog, kNameBox);
                std::wstring typed(static_cast<std::size_t>(::GetWindowTextLengthW(box)) + 1,
                                   L'\0');
                typed.resize(static_cast<std::size_t>(
                    ::GetWindowTextW(box, typed.data(), static_cast<int>(typed.size()))));
                *name = utf8(typed);
                ::EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {  // Cancel, Escape and the close box
                ::EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

std::string askName(HWND owner) {
    // Laid out in dialog units of the message font, which every control then takes at the
    // prompt's dpi.
    const DialogFont font = messageFontForDialogs();
    DialogTemplate prompt(
        DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 180, 62,
        wide(texts::kNameTitle), font.face, font.points);
    prompt.add(SS_LEFT | SS_NOPREFIX, 7, 7, 166, 9, kPrompt, kStatic, wide(texts::kNamePrompt));
    prompt.add(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 19, 166, 13, kNameBox, kEdit, L"");
    prompt.add(WS_TABSTOP | BS_DEFPUSHBUTTON, 69, 40, 50, 14, IDOK, kButton,
               wide(texts::kOkButton));
    prompt.add(WS_TABSTOP | BS_PUSHBUTTON, 123, 40, 50, 14, IDCANCEL, kButton,
               wide(texts::kCancelButton));
    NameAsked ask;
    const INT_PTR result =
        ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), prompt.data(), owner,
                                  promptProcedure, reinterpret_cast<LPARAM>(&ask));
    if (ask.font != nullptr) {
        ::DeleteObject(ask.font);
    }
    if (result == -1 || result == 0) {
        throwLastError("Showing the name prompt");
    }
    return result == IDOK ? ask.name : std::string();
}

}  // namespace tavlora::windows
