#pragma once

#include <cstdint>
#include <optional>

#include "game/swish_output.h"
#include "game/swish_policy.h"

namespace tavlora::game {

// The swish of every move, on every front end, played through that front end's SwishOutput as
// the swish policy says: a request starts a burst (or joins the one whose play is on its way);
// a burst's start notices a device gone under the playing sound, readies the sound when the
// policy asks, and arranges the burst's one play for when control is back in the event loop.
class SwishSequence {
public:
    // lookAgain: as SwishPolicy's, how long between looks for a missing device.
    explicit SwishSequence(SwishOutput& output,
                           std::int64_t lookAgain = SwishPolicy::kLookAgainMilliseconds)
        : output_(output), policy_(lookAgain) {}

    // A swish is asked for.
    void request();
    // The burst's play is due: the sound, or the beep.
    void playDue();

    // What a play plays now (the beep once the sound's device is gone); nothing before the
    // sound was first readied.
    [[nodiscard]] std::optional<SwishMode> mode() const;
    // How many swishes were asked for; for tests and figures.
    [[nodiscard]] int requests() const { return policy_.requests(); }

private:
    SwishOutput& output_;
    SwishPolicy policy_;
};

}  // namespace tavlora::game
