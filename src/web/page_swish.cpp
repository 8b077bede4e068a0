/*
 * Answers the swish sequence's questions and carries out its orders through the page's script;
 * playLater() makes no sound itself but asks the page to come back for the play.
 */
#include "web/page_swish.h"

#include <emscripten.h>

#include <cmath>

#include "web/page.h"

namespace tavlora::web {

// The range check relies on Ready being the lowest value and NoDevice the highest, without gaps; a
// number outside it counts as NoPlayer.
game::SwishReadiness PageSwish::ready() {
    const int found = page::swishReadiness();
    const bool known = found >= static_cast<int>(game::SwishReadiness::Ready) &&
                       found <= static_cast<int>(game::SwishReadiness::NoDevice);
    return known ? static_cast<game::SwishReadiness>(found) : game::SwishReadiness::NoPlayer;
}

void PageSwish::playSound() {
    page::playSwish(true);
}

void PageSwish::beep() {
    page::playSwish(false);
}

void PageSwish::playLater() {
    page::scheduleSwishPlay();
}

// In whole milliseconds: 1234.9 gives 1234.
std::int64_t PageSwish::now() const {
    return static_cast<std::int64_t>(std::floor(emscripten_get_now()));
}

}  // namespace tavlora::web
