#pragma once

#include <cstdint>

#include "game/swish_policy.h"

namespace tavlora::game {

// What a front end's sound does for the swish, in its own toolkit: the game's swish sequence
// (swish_sequence.h) decides when each is called. None of them may wait on the sound system.
class SwishOutput {
public:
    virtual ~SwishOutput() = default;

    // Gets the sound ready to play, and what it found: called at the first swish, never at start.
    [[nodiscard]] virtual SwishReadiness ready() = 0;
    // Whether the sound once readied still has a device to play on.
    [[nodiscard]] virtual bool deviceThere() const = 0;
    virtual void playSound() = 0;
    // The platform's beep, where the sound cannot play.
    virtual void beep() = 0;
    // Arranges one call of the sequence's playDue for when control is back in the event loop.
    virtual void playLater() = 0;
    // Milliseconds on a steady clock.
    [[nodiscard]] virtual std::int64_t now() const = 0;
};

}  // namespace tavlora::game
