#pragma once

#include <cstdint>
#include <optional>

namespace tavlora::game {

// What a front end's sound found when it tried to get the swish ready to play.
enum class SwishReadiness {
    Ready,
    NoSoundFile,  // the sound file is missing
    NotASound,    // the file is there but is no sound the game can play
    NoPlayer,     // the sound code itself is missing or does not load here
    NoDevice,     // no sound device to play it on, now
};

// What a swish plays.
enum class SwishMode { Sound, Beep };

// How the swish is heard, on every front end: the sound file when it can play; the platform's
// beep wherever it cannot (the file missing or no sound, the sound code not loading, no sound
// device), so that a move is always heard. A missing device is looked for again at a later
// swish, so that one plugged in meanwhile is used. Nothing is readied before the first swish, so
// start-up pays nothing. Requests made in one go (New Game's shuffle makes up to 250) are one
// burst and one play: each would cut the one before short anyway.
class SwishPolicy {
public:
    // How long a swish goes without a device before the device is looked for again, where
    // looking costs the front end something (a connection to a sound server).
    static constexpr std::int64_t kLookAgainMilliseconds = 2000;

    // lookAgain: how long between looks for a missing device; 0 where a look costs nothing.
    explicit SwishPolicy(std::int64_t lookAgain = kLookAgainMilliseconds) : lookAgain_(lookAgain) {}

    // A swish is asked for: true when it starts a burst, and the front end arranges one play
    // for when control is back in its event loop.
    [[nodiscard]] bool request();
    // Whether the front end must ready the sound at now (milliseconds on a steady clock) before
    // a burst's play, and tell readied what it found: asked as a burst starts.
    [[nodiscard]] bool needsReadying(std::int64_t now) const;
    void readied(SwishReadiness found, std::int64_t now);
    // What the due play plays; the burst ends.
    [[nodiscard]] SwishMode play();
    // The sound device went away under a sound that was playing: the beep, until it is looked
    // for again.
    void deviceLost(std::int64_t now);

    // What a play plays now; nothing before the sound was first readied.
    [[nodiscard]] std::optional<SwishMode> mode() const;
    // How many swishes were asked for.
    [[nodiscard]] int requests() const { return requests_; }

private:
    enum class Mode { Unready, Sound, Beep, NoDevice };

    std::int64_t lookAgain_;
    Mode mode_ = Mode::Unready;
    std::int64_t lookedAt_ = 0;
    bool burst_ = false;
    int requests_ = 0;
};

}  // namespace tavlora::game
