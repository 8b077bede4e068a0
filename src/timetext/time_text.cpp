#include "timetext/time_text.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace tavlora::timetext {

std::string formatSecondsIntoTime(std::int32_t game_time_seconds) {
    std::int32_t hours = -1;  // -1: the piece is not shown
    std::int32_t minutes = -1;
    std::int32_t seconds = game_time_seconds;
    if (game_time_seconds >= 60) {
        minutes = game_time_seconds / 60;
        seconds = game_time_seconds % 60;
    }
    if (minutes >= 60) {
        hours = minutes / 60;
        minutes = minutes % 60;
    }
    // Larger pieces stand in front; a piece is shown exactly when it was computed.
    std::string text;
    if (hours != -1) {
        text.append(std::to_string(hours)).append(" hrs ");
    }
    if (minutes != -1) {
        text.append(std::to_string(minutes)).append(" min ");
    }
    text.append(std::to_string(seconds)).append(" sec");
    return text;
}

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// Splits at every blank: n blanks make n + 1 tokens, the empty text none.
std::vector<std::string_view> splitAtBlanks(std::string_view text) {
    std::vector<std::string_view> tokens;
    if (text.empty()) {
        return tokens;
    }
    std::size_t begin = 0;
    while (true) {
        const std::size_t blank = text.find(' ', begin);
        if (blank == std::string_view::npos) {
            tokens.push_back(text.substr(begin));
            return tokens;
        }
        tokens.push_back(text.substr(begin, blank - begin));
        begin = blank + 1;
    }
}

// An optional minus sign and one or more decimal digits; nullopt when the token is no number,
// kMax + 1 when it is a number beyond the 32-bit range.
std::optional<std::int64_t> readNumber(std::string_view token) {
    const bool negative = !token.empty() && token.front() == '-';
    const std::string_view digits = negative ? token.substr(1) : token;
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    bool tooLarge = false;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        if (!tooLarge) {
            value = value * 10 + (c - '0');
            tooLarge = value > kMax + 1;  // stop growing long before 64 bits overflow
        }
    }
    if (tooLarge) {
        return kMax + 1;
    }
    return negative ? -value : value;
}

struct Unit {
    std::string_view word;
    std::int64_t seconds;
};

constexpr std::array<Unit, 3> kUnits{{{"sec", 1}, {"min", 60}, {"hrs", 3600}}};

TimeTextCount failed(TimeTextFailure failure, std::string message) {
    return TimeTextCount::failed(failure, std::move(message));
}

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.append(1, '"').append(text).append(1, '"');
    return out;
}

// The unit a token names; null for any other token.
const Unit* unitNamed(std::string_view token) {
    for (const Unit& unit : kUnits) {
        if (token == unit.word) {
            return &unit;
        }
    }
    return nullptr;
}

// The seconds of one number-and-unit pair (the token before the unit word and the unit), or the
// failure; where begins every message.
TimeTextCount secondsOfPair(const std::optional<std::string_view>& numberToken, const Unit& unit,
                            const std::string& where) {
    const std::string word(unit.word);
    if (!numberToken) {
        return failed(TimeTextFailure::UnitWithoutNumber,
                      where + "no number before \"" + word + "\"");
    }
    const std::optional<std::int64_t> number = readNumber(*numberToken);
    if (!number) {
        return failed(TimeTextFailure::NotANumber,
                      where + quoted(*numberToken) + " before \"" + word + "\" is not a number");
    }
    if (*number < kMin || *number > kMax) {
        return failed(TimeTextFailure::OutOfRange, where + "the number " + quoted(*numberToken) +
                                                       " is beyond what the game can count");
    }
    const std::int64_t product = *number * unit.seconds;
    if (product < kMin || product > kMax) {
        return failed(TimeTextFailure::OutOfRange, where + quoted(*numberToken) + " " + word +
                                                       " is more time than the game can count");
    }
    return TimeTextCount::of(static_cast<std::int32_t>(product));
}

}  // namespace

TimeTextCount formatTimeIntoSeconds(std::string_view game_time_string) {
    const std::vector<std::string_view> tokens = splitAtBlanks(game_time_string);
    // The text as a player reads it, without the blanks that fill its field.
    const std::string where =
        "the time " +
        quoted(game_time_string.substr(0, game_time_string.find_last_not_of(' ') + 1)) + ": ";
    std::int64_t total = 0;
    // From the last token to the first: each unit word adds the number just before it.
    for (std::size_t i = tokens.size(); i-- > 0;) {
        const Unit* unit = unitNamed(tokens[i]);
        if (unit == nullptr) {
            continue;  // anything but a unit word is passed over
        }
        const std::optional<std::string_view> numberToken =
            i > 0 ? std::optional<std::string_view>(tokens[i - 1]) : std::nullopt;
        const TimeTextCount pair = secondsOfPair(numberToken, *unit, where);
        if (!pair.ok()) {
            return pair;
        }
        total += pair.value();
        if (total < kMin || total > kMax) {
            return failed(TimeTextFailure::OutOfRange,
                          where + "the total is more time than the game can count");
        }
    }
    return TimeTextCount::of(static_cast<std::int32_t>(total));
}

}  // namespace tavlora::timetext
