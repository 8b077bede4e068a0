// Any text as a stored time: never a crash or undefined behaviour, and a count read back from
// a text the game made is the count it was made from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "timetext/time_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tavlora::timetext::TimeTextCount count = tavlora::timetext::formatTimeIntoSeconds(text);
    if (count.ok()) {
        const std::string made = tavlora::timetext::formatSecondsIntoTime(count.value());
        const auto back = tavlora::timetext::formatTimeIntoSeconds(made + "   ");
        if (!back.ok() || back.value() != count.value()) {
            std::abort();
        }
    } else if (count.message().empty()) {
        std::abort();  // a failure always says what failed
    }
    return 0;
}
