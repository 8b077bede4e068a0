/*
 * Builds the coordinate texts that serve as cell identities and turns such a text back into
 * numbers, so both directions must agree on the order, top first, and on the single blank.
 */
#include "board/cells.h"

#include <charconv>
#include <stdexcept>

namespace tavlora::board {

CellTable makePositions() {
    constexpr std::array<int, 4> kTops{45, 645, 1245, 1845};
    constexpr std::array<int, 4> kLefts{30, 645, 1260, 1875};
    CellTable positions;
    for (int cell = kFirstCell; cell <= kLastCell; ++cell) {
        const auto c = static_cast<Cell>(cell);
        // Cell 7 is row 1, column 2, which gives "645 1260".
        positions[cell] =
            std::to_string(kTops[rowOf(c)]) + " " + std::to_string(kLefts[columnOf(c)]);
    }
    return positions;
}

namespace {

std::int16_t readWhole(const std::string& text, std::size_t begin, std::size_t end) {
    std::int16_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    // from_chars skips no leading blank and stops at the first non-digit, so "45 30 7" fails on
    // stop != last; a number beyond 16 bits sets error.
    if (error != std::errc{} || stop != last || first == last) {
        throw std::invalid_argument("coordinate text \"" + text + "\" does not hold two numbers");
    }
    return value;
}

}  // namespace

CellPlace splitCoordinateText(const std::string& text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) {
        throw std::invalid_argument("coordinate text \"" + text + "\" has no blank");
    }
    return CellPlace{readWhole(text, 0, blank), readWhole(text, blank + 1, text.size())};
}

}  // namespace tavlora::board
