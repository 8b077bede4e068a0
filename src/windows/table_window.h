#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "game/front_end.h"
#include "scores/high_score_table.h"
#include "windows/accessible_names.h"
#include "windows/dpi.h"
#include "windows/window_class.h"

namespace tavlora::windows {

// The "High Scores" window: five rows of a label, a name box and a time box, read-only, on the
// light blue ground, and OK. Modal over the game window: the game window is disabled from its
// opening till it closes, by OK, Return, Escape or its close box.
class TableWindow : public game::TableView {
public:
    // Opens the window with its client area at the layout's offset from the game window's, kept
    // on the game window's monitor. Throws std::runtime_error naming what could not be made.
    TableWindow(HWND gameWindow, AccessibleNames& names, const game::TableRows& rows);
    ~TableWindow();
    TableWindow(const TableWindow&) = delete;
    TableWindow& operator=(const TableWindow&) = delete;

    [[nodiscard]] HWND handle() const { return window_; }
    void showRows(const game::TableRows& rows) override;
    // Runs the window's messages until the player closes it.
    void waitUntilClosed();

private:
    template <typename T>
    friend LRESULT CALLBACK objectProcedure(HWND, UINT, WPARAM, LPARAM);
    // What failed in answer to a message, told to the player.
    void tellFailure(const char* text);
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    // The answers to the messages of each concern, nothing where Windows' own answer is due: the
    // window's ground, colours and OK button drawn; the dialog's keys, buttons and dpi.
    std::optional<LRESULT> answerPaint(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> answerDialog(UINT message, WPARAM wParam);
    void layOut();
    void drawButton(const DRAWITEMSTRUCT& item) const;
    void close();

    HWND owner_;
    AccessibleNames& names_;
    HWND window_ = nullptr;
    std::array<HWND, scores::kRecordCount + 1> labels_{};  // element 0 unused
    std::array<HWND, scores::kRecordCount + 1> nameBoxes_{};
    std::array<HWND, scores::kRecordCount + 1> timeBoxes_{};
    HWND ok_ = nullptr;
    HWND focus_ = nullptr;  // the control that has the keys while the window is active
    Dpi dpi_{96};
    HFONT font_ = nullptr;
    HBRUSH ground_ = nullptr;
    HBRUSH grey_ = nullptr;
    bool closed_ = false;
};

}  // namespace tavlora::windows
