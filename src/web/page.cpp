/*
 * Carries the game's requests to the page's script and brings its answers back as C++ values. The
 * functions in the namespace turn views, bools and enums into the ints and pointers that
 * JavaScript can take, and pass them to the macro-defined functions, whose bodies run as
 * JavaScript on the module's own memory. No state is kept here: a typed name or a file's name
 * stays with the script until answer() fetches it. The EM_ASYNC_JS calls suspend the C++ stack
 * until the script's promise settles; the EM_JS ones return as soon as the script does.
 */
#include "web/page.h"

#include <emscripten.h>

// The calls into the page's script, tavloraPage (site/page.js). Texts cross as a pointer and a
// byte count; texts and bytes coming back are left with the page, measured and then copied.

// clang-format off
EM_JS(void, tavlora_page_set_text, (const char* key, int keyLength, const char* text, int length), {
    tavloraPage.setText(UTF8ToString(key, keyLength), UTF8ToString(text, length));
});
// UTF8ToString needs the byte count because a string_view has no closing zero to stop at; a zero
// byte inside the text would still end it early.
EM_JS(void, tavlora_page_show_status, (const char* text, int length), {
    tavloraPage.showStatus(UTF8ToString(text, length));
});
EM_JS(void, tavlora_page_show_time, (const char* text, int length), {
    tavloraPage.showTime(UTF8ToString(text, length));
});
EM_JS(void, tavlora_page_place_element, (const char* id, int length, int left, int top, int width,
                                         int height), {
    tavloraPage.placeElement(UTF8ToString(id, length), left, top, width, height);
});
EM_JS(double, tavlora_page_device_pixel_ratio, (), {
    return tavloraPage.devicePixelRatio();
});
// count is in ints, not in runs: 8 means two runs, read at i = 0 and i = 4. It must be a multiple
// of four, or the last line picks up ints past the end.
EM_JS(void, tavlora_page_grid, (const int* runs, int count, int width, int height), {
    const lines = [];
    for (let i = 0; i < count; i += 4) {
        // HEAP32 is indexed in ints, so the byte address is shifted by two: with runs at 4096, the
        // second line starts at 1024 + 4 = 1028. Array.from copies the four values out, since
        // subarray is only a view of memory that the C++ side may reuse after the call.
        lines.push(Array.from(HEAP32.subarray((runs >> 2) + i, (runs >> 2) + i + 4)));
    }
    tavloraPage.grid(lines, width, height);
});
EM_JS(void, tavlora_page_size_tiles, (int size), {
    tavloraPage.sizeTiles(size);
});
EM_JS(void, tavlora_page_place_tile, (int tile, int left, int top), {
    tavloraPage.placeTile(tile, left, top);
});
EM_JS(void, tavlora_page_name_tile, (int tile, const char* name, int length), {
    tavloraPage.nameTile(tile, UTF8ToString(name, length));
});
EM_JS(void, tavlora_page_place_empty_cell, (int left, int top), {
    tavloraPage.placeEmptyCell(left, top);
});
EM_JS(void, tavlora_page_name_empty_cell, (const char* name, int length), {
    tavloraPage.nameEmptyCell(UTF8ToString(name, length));
});
EM_JS(void, tavlora_page_describe_board, (const char* text, int length), {
    tavloraPage.describeBoard(UTF8ToString(text, length));
});
EM_JS(void, tavlora_page_arrange_rows, (const char* text, int length), {
    tavloraPage.arrangeRows(UTF8ToString(text, length));
});
EM_JS(void, tavlora_page_announce, (const char* text, int length), {
    tavloraPage.announce(UTF8ToString(text, length));
});
EM_JS(void, tavlora_page_start_frames, (), {
    tavloraPage.startFrames();
});
EM_JS(void, tavlora_page_start_clock, (), {
    tavloraPage.startClock();
});
EM_JS(void, tavlora_page_stop_clock, (), {
    tavloraPage.stopClock();
});
EM_JS(int, tavlora_page_swish_readiness, (), {
    return tavloraPage.swishReadiness();
});
EM_JS(void, tavlora_page_schedule_swish_play, (), {
    tavloraPage.scheduleSwishPlay();
});
EM_JS(void, tavlora_page_play_swish, (int sound), {
    tavloraPage.playSwish(sound !== 0);
});
// The four values come back through the caller's array, which must have room for four ints; the 0
// returned carries nothing.
EM_JS(int, tavlora_page_room, (int* values), {
    const room = tavloraPage.room();
    [room.clientLeft, room.clientTop, room.width, room.height].forEach(function(value, i) {
        // The script's values may be fractional, and storing them in HEAP32 would cut them towards
        // zero: rounding makes 10.6 into 11, not 10.
        HEAP32[(values >> 2) + i] = Math.round(value);
    });
    return 0;
});
EM_JS(int, tavlora_page_table_frame, (int* values), {
    const frame = tavloraPage.tableFrame();
    [frame.left, frame.top, frame.width, frame.height].forEach(function(value, i) {
        // Rounded for the negative left and top as well: -4.6 becomes -5, where a plain store
        // would leave -4.
        HEAP32[(values >> 2) + i] = Math.round(value);
    });
    return 0;
});
EM_ASYNC_JS(int, tavlora_page_show_message, (const char* text, int length, int problem), {
    await tavloraPage.showMessage(UTF8ToString(text, length), problem !== 0);
    return 0;
});
EM_ASYNC_JS(int, tavlora_page_ask_retry, (const char* text, int length), {
    return (await tavloraPage.askRetry(UTF8ToString(text, length))) ? 1 : 0;
});
EM_ASYNC_JS(int, tavlora_page_ask_name, (), {
    return await tavloraPage.askName();
});
EM_JS(int, tavlora_page_answer_length, (int which), {
    return tavloraPage.answerBytes(which).length;
});
// HEAPU8 counts in bytes, so the pointer is the index as it stands, without a shift. The buffer
// must already have the length that tavlora_page_answer_length gave, as set() does not know where
// it ends.
EM_JS(void, tavlora_page_copy_answer, (int which, char* bytes), {
    HEAPU8.set(tavloraPage.answerBytes(which), bytes);
});
EM_JS(void, tavlora_page_open_table, (int left, int top), {
    tavloraPage.openTable(left, top);
});
EM_JS(void, tavlora_page_show_row, (int row, const char* name, int nameLength, const char* time,
                                    int timeLength), {
    tavloraPage.showRow(row, UTF8ToString(name, nameLength), UTF8ToString(time, timeLength));
});
EM_ASYNC_JS(int, tavlora_page_wait_for_table, (), {
    return await tavloraPage.waitForTable();
});
EM_JS(void, tavlora_page_close_table, (), {
    tavloraPage.closeTable();
});
// slice() copies the bytes, so the script can keep them after the C++ buffer is gone. They do not
// go through UTF8ToString, which would stop at a zero byte.
EM_JS(void, tavlora_page_download, (const char* name, int nameLength, const char* bytes,
                                    int length), {
    tavloraPage.download(UTF8ToString(name, nameLength), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(double, tavlora_page_loaded_size, (), {
    return tavloraPage.loadedSize();
});
// HEAPU8 is looked up after the await on purpose: if the memory grew during the wait, a view taken
// before it would be detached.
EM_ASYNC_JS(int, tavlora_page_read_loaded, (char* into, int most), {
    const bytes = await tavloraPage.loadedBytes(most);
    HEAPU8.set(bytes, into);
    return bytes.length;
});
// clang-format on

namespace tavlora::web::page {

namespace {

// Bytes, not characters: an accented letter of two UTF-8 bytes counts as 2. The size must fit an
// int.
int lengthOf(std::string_view text) {
    return static_cast<int>(text.size());
}

// Sizes the string first, then lets the script fill it. Neither call waits, so the answer cannot
// change between the two.
std::string answer(Answer which) {
    const int part = static_cast<int>(which);
    std::string bytes(static_cast<std::size_t>(tavlora_page_answer_length(part)), '\0');
    if (!bytes.empty()) {
        tavlora_page_copy_answer(part, bytes.data());
    }
    return bytes;
}

}  // namespace

void setText(std::string_view key, std::string_view text) {
    tavlora_page_set_text(key.data(), lengthOf(key), text.data(), lengthOf(text));
}

void showStatus(std::string_view text) {
    tavlora_page_show_status(text.data(), lengthOf(text));
}

void showTime(std::string_view text) {
    tavlora_page_show_time(text.data(), lengthOf(text));
}

void placeElement(std::string_view id, int left, int top, int width, int height) {
    tavlora_page_place_element(id.data(), lengthOf(id), left, top, width, height);
}

double devicePixelRatio() {
    return tavlora_page_device_pixel_ratio();
}

void showGrid(const int* runs, int count, int width, int height) {
    tavlora_page_grid(runs, count, width, height);
}

void sizeTiles(int size) {
    tavlora_page_size_tiles(size);
}

void placeTile(int tile, int left, int top) {
    tavlora_page_place_tile(tile, left, top);
}

void nameTile(int tile, std::string_view name) {
    tavlora_page_name_tile(tile, name.data(), lengthOf(name));
}

void placeEmptyCell(int left, int top) {
    tavlora_page_place_empty_cell(left, top);
}

void nameEmptyCell(std::string_view name) {
    tavlora_page_name_empty_cell(name.data(), lengthOf(name));
}

void describeBoard(std::string_view description) {
    tavlora_page_describe_board(description.data(), lengthOf(description));
}

void arrangeRows(std::string_view tilesByCell) {
    tavlora_page_arrange_rows(tilesByCell.data(), lengthOf(tilesByCell));
}

void announce(std::string_view text) {
    tavlora_page_announce(text.data(), lengthOf(text));
}

// Only starts the drawing: the frames come in through tavlora_frame(), whose 0 says that no tile
// glides any more.
void startFrames() {
    tavlora_page_start_frames();
}

void startClock() {
    tavlora_page_start_clock();
}

void stopClock() {
    tavlora_page_stop_clock();
}

// The script's number as it is; PageSwish::ready() checks its range before making it an enum
// value.
int swishReadiness() {
    return tavlora_page_swish_readiness();
}

void scheduleSwishPlay() {
    tavlora_page_schedule_swish_play();
}

void playSwish(bool sound) {
    tavlora_page_play_swish(sound ? 1 : 0);
}

Room room() {
    int values[4] = {};
    (void)tavlora_page_room(values);
    // Filled by position, so the script must write the values in the order of Room's members; the
    // same holds for Frame below.
    return {values[0], values[1], values[2], values[3]};
}

Frame tableFrame() {
    int values[4] = {};
    (void)tavlora_page_table_frame(values);
    return {values[0], values[1], values[2], values[3]};
}

void showMessage(std::string_view text, bool problem) {
    (void)tavlora_page_show_message(text.data(), lengthOf(text), problem ? 1 : 0);
}

bool askRetry(std::string_view text) {
    return tavlora_page_ask_retry(text.data(), lengthOf(text)) != 0;
}

std::string askName() {
    // The wait tells only whether a name was given; the text is fetched afterwards. An empty name
    // typed gives the same empty string as cancelling.
    if (tavlora_page_ask_name() == 0) {
        return {};  // cancelled
    }
    return answer(Answer::Name);
}

void openTable(int left, int top) {
    tavlora_page_open_table(left, top);
}

void showRow(int row, std::string_view name, std::string_view time) {
    tavlora_page_show_row(row, name.data(), lengthOf(name), time.data(), lengthOf(time));
}

TableAction waitForTable() {
    switch (tavlora_page_wait_for_table()) {
        case 1:
            return TableAction::Save;
        case 2:
            return TableAction::Load;
        // 0 and any number that is not an action close the table.
        default:
            return TableAction::Close;
    }
}

std::string loadedFileName() {
    return answer(Answer::FileName);
}

std::uint64_t loadedFileSize() {
    // The size crosses as a double, which holds whole numbers exactly up to 2^53; an int would end
    // just below 2 GiB.
    return static_cast<std::uint64_t>(tavlora_page_loaded_size());
}

// Allocates most bytes up front, whatever the file's size, then trims to the count the script
// returns: with most at 4000 and a file of 1500 bytes, 1500 remain. most must fit an int, and the
// script must not send more than that.
std::string loadedFileBytes(std::uint64_t most) {
    std::string bytes(static_cast<std::size_t>(most), '\0');
    bytes.resize(static_cast<std::size_t>(tavlora_page_read_loaded(bytes.data(), lengthOf(bytes))));
    return bytes;
}

void closeTable() {
    tavlora_page_close_table();
}

void download(std::string_view name, std::string_view bytes) {
    tavlora_page_download(name.data(), lengthOf(name), bytes.data(), lengthOf(bytes));
}

}  // namespace tavlora::web::page
