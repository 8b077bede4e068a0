#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the C++ side asks of the page's script (site/page.js), which owns the document: one
// function each, with the texts in UTF-8. The waits come back when the player has answered; the
// game's own call stack is suspended meanwhile, and the page runs on.
namespace tavlora::web::page {

// A fixed text of the page: the title, the menus' captions, "Time :", the web's own buttons.
void setText(std::string_view key, std::string_view text);
void showStatus(std::string_view text);
void showTime(std::string_view text);

// An element of the page's windows at its place in the layout, in CSS pixels.
void placeElement(std::string_view id, int left, int top, int width, int height);

// The device pixel ratio the board is drawn at.
[[nodiscard]] double devicePixelRatio();
// The grid's lines as filled runs: left, top, width, height in device pixels, four a line, on a
// canvas of width by height device pixels (the client area at the board's scale).
void showGrid(const int* runs, int count, int width, int height);
// The tiles' and the empty cell's size, in device pixels.
void sizeTiles(int size);
// A tile's top left corner, in device pixels from the client area's.
void placeTile(int tile, int left, int top);
// The empty cell's top left corner, in device pixels from the client area's.
void placeEmptyCell(int left, int top);
// What screen readers are told: a tile's name, the empty cell's, the board's rows; the grid's
// rows as the cells stand ("tile of cell 1, ..., of cell 16", 0 for the empty one); and a change
// said through the live region.
void nameTile(int tile, std::string_view name);
void nameEmptyCell(std::string_view name);
void describeBoard(std::string_view description);
void arrangeRows(std::string_view tilesByCell);
void announce(std::string_view text);
// Draws frames until the C++ side says the glides are over.
void startFrames();

void startClock();
void stopClock();

// What the page's sound can do now (a game::SwishReadiness), and playing it.
[[nodiscard]] int swishReadiness();
void scheduleSwishPlay();
void playSwish(bool sound);

// The game window's client area on the page and the room the page gives, in CSS pixels.
struct Room {
    int clientLeft = 0, clientTop = 0;
    int width = 0, height = 0;
};
[[nodiscard]] Room room();
// The table window's frame around its client area: left and top (negative), width and height.
struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
};
[[nodiscard]] Frame tableFrame();

// The modal boxes, each waiting until it is closed.
void showMessage(std::string_view text, bool problem);
[[nodiscard]] bool askRetry(std::string_view text);
// The NAME prompt: the text typed, or nothing when cancelled.
[[nodiscard]] std::string askName();
// What the page's last answer holds, as the page is asked for it: the name typed, the loaded
// file's name.
enum class Answer { Name = 0, FileName = 1 };

// The table window: opened with its frame's top left at left, top; its rows; then what the
// player does with it: close it, or save or load the table.
enum class TableAction { Close = 0, Save = 1, Load = 2 };
void openTable(int left, int top);
void showRow(int row, std::string_view name, std::string_view time);
[[nodiscard]] TableAction waitForTable();
// The file the player chose to load: its name, its size and its first bytes, at most most of
// them (the rest is never read).
[[nodiscard]] std::string loadedFileName();
[[nodiscard]] std::uint64_t loadedFileSize();
[[nodiscard]] std::string loadedFileBytes(std::uint64_t most);
void closeTable();
// Offers the bytes for download as the file name.
void download(std::string_view name, std::string_view bytes);

}  // namespace tavlora::web::page
