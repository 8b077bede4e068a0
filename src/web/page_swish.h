#pragma once

#include <cstdint>

#include "game/swish_output.h"
#include "game/swish_sequence.h"

namespace tavlora::web {

// The swish on the page, as the game's swish sequence says: the page's sound (site/page/sound.js)
// when it can play, its beep where it cannot. Looking for the page's sound costs nothing: it is
// looked for at every burst until it is ready.
class PageSwish : private game::SwishOutput {
public:
    void request() { sequence_.request(); }
    // The burst's one play, now that control is back in the page.
    void playDue() { sequence_.playDue(); }

private:
    game::SwishReadiness ready() override;
    [[nodiscard]] bool deviceThere() const override { return true; }
    void playSound() override;
    void beep() override;
    void playLater() override;
    [[nodiscard]] std::int64_t now() const override;

    game::SwishSequence sequence_{*this, 0};
};

}  // namespace tavlora::web
