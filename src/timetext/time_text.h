#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "timetext/outcome.h"

namespace tavlora::timetext {

// The time text of a count of seconds: "59 sec", "1 min 0 sec", "1 hrs 2 min 3 sec". A count
// below 60 (every negative one included) gives the seconds piece alone. Never fails.
std::string formatSecondsIntoTime(std::int32_t game_time_seconds);

// Why a time text gave no count.
enum class TimeTextFailure {
    None,               // it gave one
    UnitWithoutNumber,  // a unit word is the first token: nothing stands before it
    NotANumber,         // the token before a unit word is empty or not a decimal number
    OutOfRange,         // a number, a product or the running total leaves the 32-bit range
};

// The outcome of reading a time text: a count of seconds, or the failure with a message that
// says which case failed and where (quoting the text as it was given).
using TimeTextCount = Outcome<std::int32_t, TimeTextFailure>;

// Sums the number-and-unit pairs ("sec", "min", "hrs") of a text split at every single blank,
// walking from the last token to the first. Anything else is ignored, so trailing blanks of a
// fixed-width field need no trimming.
TimeTextCount formatTimeIntoSeconds(std::string_view game_time_string);

}  // namespace tavlora::timetext
