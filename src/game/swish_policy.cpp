/*
 * Tracks whether a burst is open and what its play will sound like. request opens a burst and play
 * closes it. In between, readied may settle the mode.
 */
#include "game/swish_policy.h"

namespace tavlora::game {

bool SwishPolicy::request() {
    ++requests_;
    if (burst_) {
        return false;
    }
    burst_ = true;
    return true;
}

bool SwishPolicy::needsReadying(std::int64_t now) const {
    // With lookAgain_ 2000 and lookedAt_ 5000, a now of 6999 is too early and 7000 looks again.
    return mode_ == Mode::Unready || (mode_ == Mode::NoDevice && now - lookedAt_ >= lookAgain_);
}

void SwishPolicy::readied(SwishReadiness found, std::int64_t now) {
    switch (found) {
        case SwishReadiness::Ready:
            mode_ = Mode::Sound;
            break;
        case SwishReadiness::NoSoundFile:
        case SwishReadiness::NotASound:
        case SwishReadiness::NoPlayer:
            // needsReadying is false in this mode, so the beep stays.
            mode_ = Mode::Beep;
            break;
        case SwishReadiness::NoDevice:
            mode_ = Mode::NoDevice;
            lookedAt_ = now;
            break;
    }
}

std::optional<SwishMode> SwishPolicy::mode() const {
    switch (mode_) {
        case Mode::Sound:
            return SwishMode::Sound;
        case Mode::Beep:
        case Mode::NoDevice:
            return SwishMode::Beep;
        case Mode::Unready:
            break;
    }
    return std::nullopt;
}

SwishMode SwishPolicy::play() {
    // Until this is cleared, request keeps returning false.
    burst_ = false;
    return mode().value_or(SwishMode::Beep);
}

void SwishPolicy::deviceLost(std::int64_t now) {
    // Beep stays Beep, and NoDevice keeps its earlier lookedAt_.
    if (mode_ == Mode::Sound) {
        mode_ = Mode::NoDevice;
        lookedAt_ = now;
    }
}

}  // namespace tavlora::game
