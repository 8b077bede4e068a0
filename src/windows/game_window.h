#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "game/front_end.h"
#include "game/game.h"
#include "scores/table_location.h"
#include "windows/accessible_names.h"
#include "windows/board_window.h"
#include "windows/dpi.h"
#include "windows/swish.h"
#include "windows/table_window.h"
#include "windows/window_class.h"

namespace tavlora::windows {

// The game window, "Tavlora": the menu bar, the board, the time row and the status line, of one
// size at each monitor's dpi. It passes the player's keys, clicks and menu choices to the game
// and shows what the game tells it.
class GameWindow : private game::FrontEnd {
public:
    // Makes the window, hidden; throws std::runtime_error naming what could not be made.
    GameWindow(scores::TableLocation table, std::filesystem::path sound);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    void show(int how);

private:
    // What the game asks of its front end.
    void showStatus(std::string_view text) override;
    void showTime(std::string_view text) override;
    game::BoardDisplay& boardDisplay() override;
    void swish() override;
    bool startClock() override;
    void stopClock() override;
    void showTable(const game::TableRows& rows,
                   const std::function<void(game::TableView&)>& whileOpen) override;
    std::string askName() override;
    void showHelp(std::string_view text) override;
    void tellProblem(std::string_view text) override;
    bool askRetry(std::string_view text) override;
    void pauseKeepingAlive(std::chrono::milliseconds pause) override;

    template <typename T>
    friend LRESULT CALLBACK objectProcedure(HWND, UINT, WPARAM, LPARAM);
    // What failed in answer to a message, told to the player.
    void tellFailure(const char* text);
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    // The answers to the messages of each concern, nothing where Windows' own answer is due
    // (after whatever the game does first): the player's keys, menu choices, clock and swish;
    // the window's colours, dpi and dragging; the keyboard given back to the game window.
    std::optional<LRESULT> answerPlay(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> answerLook(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> answerKeyboardFocus(UINT message, WPARAM wParam);
    void keyDown(WPARAM key);
    void clicked(board::TileIndex tile);
    void command(WORD item);
    // Sizes the window, its board and its texts for dpi; with suggested (WM_DPICHANGED), where
    // Windows would have it stand.
    void setDpi(Dpi dpi, const RECT* suggested);
    // The board, the texts and their fonts at dpi_, moved when rescaled, repainted when shown.
    void sizeContents(bool shown, bool rescaled);
    // The frame around the client area at dpi_, where suggested says or where it was designed
    // to stand, kept whole on its monitor's work area.
    void placeFrame(const RECT* suggested);
    // The title bar's and the taskbar's icons for the dpi.
    void setIcons();
    // Gives the game window the keyboard back, unless the table window is open over it.
    void takeKeys();
    // The window a dialog stands over: the table window while it is open.
    [[nodiscard]] HWND topWindow() const;
    int box(std::string_view text, UINT flags);

    AccessibleNames names_;
    Swish swish_;
    game::Game game_;
    HWND window_ = nullptr;
    std::unique_ptr<BoardWindow> board_;
    HWND timeCaption_ = nullptr;
    HWND time_ = nullptr;
    HWND status_ = nullptr;
    std::unique_ptr<TableWindow> table_;
    Dpi dpi_{96};
    HFONT tileFont_ = nullptr;
    HFONT textFont_ = nullptr;
    HBRUSH ground_ = nullptr;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    bool moving_ = false;  // the player drags it
};

}  // namespace tavlora::windows
