#include "game/swish_sequence.h"

namespace tavlora::game {

void SwishSequence::request() {
    if (!policy_.request()) {
        return;  // the burst's one play is on its way
    }
    const std::int64_t now = output_.now();
    if (policy_.mode() == SwishMode::Sound && !output_.deviceThere()) {
        policy_.deviceLost(now);
    }
    if (policy_.needsReadying(now)) {
        policy_.readied(output_.ready(), now);
    }
    // Played once control is back in the event loop, whatever else the burst asks for.
    output_.playLater();
}

void SwishSequence::playDue() {
    switch (policy_.play()) {
        case SwishMode::Sound:
            output_.playSound();
            break;
        case SwishMode::Beep:
            output_.beep();
            break;
    }
}

std::optional<SwishMode> SwishSequence::mode() const {
    const std::optional<SwishMode> mode = policy_.mode();
    if (mode == SwishMode::Sound && !output_.deviceThere()) {
        return SwishMode::Beep;  // a device gone since is as good as none: the next swish beeps
    }
    return mode;
}

}  // namespace tavlora::game
