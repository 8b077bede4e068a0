/*
 * Shows the high-score rows in a popup that is modal over the game window. The constructor builds
 * the controls, lays them out, fills them, disables the game window and shows the popup;
 * waitUntilClosed then runs a message loop of its own until close sets closed_, and the destructor
 * enables the game window again and destroys the popup. It is an ordinary window made to behave as
 * a dialog: IsDialogMessageW handles the keys, and respond answers the messages that a dialog
 * procedure would otherwise take care of.
 */
#include "windows/table_window.h"

#include <exception>
#include <string>

#include "game/texts.h"
#include "game/view/layout.h"
#include "scores/high_score_record.h"
#include "windows/look.h"
#include "windows/wide_text.h"
#include "windows/window_class.h"
#include "windows/windows_error.h"
#include "windows/work_area.h"

namespace tavlora::windows {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

constexpr wchar_t kTableClass[] = L"TavloraHighScores";
// Used both to create the window and to work out its frame in layOut; the two must agree or the
// client area comes out the wrong size.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME;

// Makes a visible child one pixel in size at the corner; layOut gives it its real place. The text
// in what ends the error message, as in "row label 3".
HWND child(HWND parent, const wchar_t* type, const std::wstring& text, DWORD style,
           DWORD extendedStyle, const std::string& what) {
    HWND made =
        ::CreateWindowExW(extendedStyle, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 1,
                          1, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (made == nullptr) {
        throwLastError("Creating the high-score window's " + what);
    }
    return made;
}

}  // namespace

// Creates the window without WS_VISIBLE, so that it is laid out and filled before the player sees
// it. The rows count from 1 in the control arrays, as in the layout's functions.
TableWindow::TableWindow(HWND gameWindow, AccessibleNames& names, const game::TableRows& rows)
    : owner_(gameWindow), names_(names) {
    registerWindowClass(kTableClass, objectProcedure<TableWindow>, "the high-score window's class");
    ground_ = ::CreateSolidBrush(colourRef(layout::kGroundColour));
    grey_ = ::CreateSolidBrush(colourRef(layout::kButtonColour));
    window_ =
        ::CreateWindowExW(kExtendedStyle, kTableClass, wide(texts::kTableTitle).c_str(), kStyle, 0,
                          0, 1, 1, gameWindow, nullptr, ::GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) {
        throwLastError("Creating the high-score window");
    }
    dpi_ = Dpi(::GetDpiForWindow(gameWindow));

    for (int row = 1; row <= scores::kRecordCount; ++row) {
        labels_[row] = child(window_, L"STATIC", wide(texts::rowLabel(row)), SS_LEFT | SS_NOPREFIX,
                             0, "row label " + std::to_string(row));
    }
    // The boxes after the labels, so they stand over the labels' right ends; and so the tab
    // order: the name boxes, the time boxes, then OK.
    constexpr DWORD boxStyle = WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY;
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        nameBoxes_[row] = child(window_, L"EDIT", L"", boxStyle, WS_EX_CLIENTEDGE,
                                "name box " + std::to_string(row));
        ::SendMessageW(nameBoxes_[row], EM_SETLIMITTEXT, scores::HighScoreRecord::kNameWidth, 0);
        names_.setName(nameBoxes_[row], texts::placeNameBox(row));
    }
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        timeBoxes_[row] = child(window_, L"EDIT", L"", boxStyle, WS_EX_CLIENTEDGE,
                                "time box " + std::to_string(row));
        ::SendMessageW(timeBoxes_[row], EM_SETLIMITTEXT, scores::HighScoreRecord::kScoreWidth, 0);
        names_.setName(timeBoxes_[row], texts::placeTimeBox(row));
    }
    // Owner-drawn, so that its face is the designed grey whatever the desktop's theme; Return
    // presses it as the window's default button.
    ok_ = child(window_, L"BUTTON", wide(texts::kOkButton), WS_TABSTOP | BS_OWNERDRAW, 0,
                "OK button");
    ::SetWindowLongPtrW(ok_, GWLP_ID, IDOK);
    layOut();
    showRows(rows);

    ::EnableWindow(owner_, FALSE);  // modal from here
    ::ShowWindow(window_, SW_SHOW);
    focus_ = nameBoxes_[1];
    ::SetFocus(focus_);
}

// The window may be gone already, since Windows destroys an owned window with its owner; the names
// are then left alone and the owner is just enabled. The font and brushes go last, when no control
// can still draw with them.
TableWindow::~TableWindow() {
    if (window_ != nullptr && ::IsWindow(window_)) {
        for (int row = 1; row <= scores::kRecordCount; ++row) {
            names_.forget(nameBoxes_[row]);
            names_.forget(timeBoxes_[row]);
        }
        // The game window is enabled before this one goes, so that Windows activates it.
        ::EnableWindow(owner_, TRUE);
        ::DestroyWindow(window_);
        ::SetActiveWindow(owner_);
    } else {
        ::EnableWindow(owner_, TRUE);
    }
    if (font_ != nullptr) {
        ::DeleteObject(font_);
    }
    ::DeleteObject(ground_);
    ::DeleteObject(grey_);
}

// Runs at construction and again at each change of dpi. The new font is made first, so a failure
// there leaves the controls with the old one, which is deleted once every control has been given
// the new.
void TableWindow::layOut() {
    // No font of the layout's own: Windows' message font, the one its dialogs use, at the dpi.
    HFONT font = makeMessageFont(dpi_);
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        place(labels_[row], layout::rowLabel(row), dpi_);
        place(nameBoxes_[row], layout::nameBox(row), dpi_);
        place(timeBoxes_[row], layout::timeBox(row), dpi_);
        for (HWND control : {labels_[row], nameBoxes_[row], timeBoxes_[row]}) {
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        for (HWND box : {nameBoxes_[row], timeBoxes_[row]}) {
            ::SendMessageW(box, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
        }
    }
    place(ok_, layout::kOkButton, dpi_);
    ::SendMessageW(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font_ != nullptr) {
        ::DeleteObject(font_);
    }
    font_ = font;

    // The client area at the layout's offset from the game window's, on the game's monitor.
    RECT frame{0, 0, dpi_.px(layout::kTableClientWidth), dpi_.px(layout::kTableClientHeight)};
    ::AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExtendedStyle, dpi_.dpi());
    // The frame was computed around a client area starting at 0,0, so its left and top are
    // negative by the border and title bar. The game window's client corner, in screen
    // coordinates, is what the layout's offset counts from.
    POINT gameClient{0, 0};
    ::ClientToScreen(owner_, &gameClient);
    // This local hides the place function for the rest of the method, so controls are placed above
    // it.
    const game::ScreenRect place =
        game::tableWindowPlace(gameClient.x, gameClient.y, dpi_.px(layout::kTableFromGameLeft),
                               dpi_.px(layout::kTableFromGameTop), screenRectOf(frame),
                               workAreaOf(::MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST)));
    ::SetWindowPos(window_, nullptr, place.left, place.top, place.width, place.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(window_, nullptr, TRUE);
}

void TableWindow::showRows(const game::TableRows& rows) {
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        // The boxes count from 1 and the rows from 0: row 1 shows rows[0].
        const game::TableRow& shown = rows[static_cast<std::size_t>(row - 1)];
        ::SetWindowTextW(nameBoxes_[row], wide(shown.name).c_str());
        ::SetWindowTextW(timeBoxes_[row], wide(shown.time).c_str());
    }
}

// Reads the whole thread's messages, not just this window's, so the game window goes on repainting
// while it is disabled. On a quit message it returns with closed_ still false.
void TableWindow::waitUntilClosed() {
    MSG message;
    while (!closed_) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(message.wParam));  // for the game's own loop
            return;
        }
        if (got == -1) {
            throwLastError("Reading the high-score window's messages");
        }
        // Gives this window a dialog's Tab, Return and Escape; a message it handles must not be
        // dispatched a second time.
        if (!::IsDialogMessageW(window_, &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

// Just ends the loop in waitUntilClosed; the window stays until the destructor destroys it.
void TableWindow::close() {
    closed_ = true;
}

// Paints from the outside in: the black frame takes one pixel on each side, so a 50 by 20 button
// leaves a face of 48 by 18. A pressed button's caption moves one pixel right and down.
void TableWindow::drawButton(const DRAWITEMSTRUCT& item) const {
    RECT face = item.rcItem;
    HDC dc = item.hDC;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    // The default button's black frame, then the raised (or pressed) grey face.
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FrameRect(dc, &face, black);
    ::InflateRect(&face, -1, -1);
    ::FillRect(dc, &face, grey_);
    ::DrawEdge(dc, &face, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
    wchar_t caption[16] = {};
    ::GetWindowTextW(item.hwndItem, caption, static_cast<int>(std::size(caption)));
    RECT text = face;
    if (pressed) {
        ::OffsetRect(&text, 1, 1);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colourRef(layout::kTextColour));
    HGDIOBJ old = ::SelectObject(dc, font_);
    ::DrawTextW(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    // Four pixels inside the face, thus five inside the button's edge.
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = face;
        ::InflateRect(&focus, -4, -4);
        ::DrawFocusRect(dc, &focus);
    }
}

void TableWindow::tellFailure(const char* text) {
    // Over the window itself, which stays open.
    ::MessageBoxW(window_, wide(text).c_str(), wide(texts::kGameTitle).c_str(),
                  MB_OK | MB_ICONWARNING);
}

// Painting is tried first, then the dialog's behaviour; a message neither answers goes to Windows'
// default procedure.
LRESULT TableWindow::respond(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT) {
        names_.screenReaderAsks();  // then answered as Windows answers it
    }
    std::optional<LRESULT> answer = answerPaint(message, wParam, lParam);
    if (!answer) {
        answer = answerDialog(message, wParam);
    }
    return answer ? *answer : ::DefWindowProcW(window_, message, wParam, lParam);
}

std::optional<LRESULT> TableWindow::answerPaint(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT all;
            ::GetClientRect(window_, &all);
            ::FillRect(reinterpret_cast<HDC>(wParam), &all, ground_);
            return 1;
        }
        // The text's background is set to the same colour as the returned brush, so no patches
        // show behind the letters. The brush remains this object's and must outlive the controls.
        case WM_CTLCOLORSTATIC:  // the labels, and the read-only boxes
        case WM_CTLCOLOREDIT: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetBkColor(dc, colourRef(layout::kGroundColour));
            ::SetTextColor(dc, colourRef(layout::kTextColour));
            return reinterpret_cast<LRESULT>(ground_);
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->hwndItem == ok_) {
                drawButton(*item);
                return TRUE;
            }
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LRESULT> TableWindow::answerDialog(UINT message, WPARAM wParam) {
    switch (message) {
        // Answered in full here, because the default procedure would give the keyboard to the
        // window itself rather than to a box. A nonzero high word means the window is minimized,
        // and the focus is then left as it is.
        case WM_ACTIVATE:
            // As a dialog does: the box that had the keys gets them back when the window is
            // active again, after the NAME prompt too; at first the first name box.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(window_, focus)) {
                    focus_ = focus;
                }
            } else if (HIWORD(wParam) == 0) {
                ::SetFocus(focus_ != nullptr ? focus_ : nameBoxes_[1]);
            }
            return 0;
        // IsDialogMessageW asks this when Return is pressed, then sends the identifier back as a
        // WM_COMMAND. A plain window has to answer it itself.
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_COMMAND:
            // OK, Return, and Escape as on the other platforms' dialogs.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                close();
            }
            return 0;
        // Kept from the default procedure, which would destroy the window at once, before the
        // destructor has enabled the game window.
        case WM_CLOSE:
            close();
            return 0;
        // The high word holds the new dpi, such as 144 at 150% scaling. The rectangle Windows
        // suggests is not used: layOut places the window from the game window's position.
        case WM_DPICHANGED:
            dpi_ = Dpi(HIWORD(wParam));
            layOut();
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace tavlora::windows
