#pragma once

#include <filesystem>

#include "game/swish_policy.h"

struct TavloraSwish;

namespace tavlora::windows {

// What the swish plays on: the sound code's entry points, whether there is a sound device at
// this moment, and the beep. Windows' own by default; a test's own in its place.
struct SoundSystem {
    bool (*deviceThere)();
    int (*open)(const char* soundPath, TavloraSwish** swish);
    void (*play)(TavloraSwish* swish);
    void (*close)(TavloraSwish* swish);
    void (*beep)();
};

SoundSystem windowsSoundSystem();

// The swish of every move, as the game's swish policy says: the sound file beside the program,
// read at the first swish that has a sound device to play on and played from memory in the
// background, a new swish restarting it; a beep wherever it cannot play. Windows keeps count of
// its sound devices, so each burst of swishes looks again at no cost: a device that comes (or
// goes) while the game runs is used (or missed) from the next move on.
class Swish {
public:
    explicit Swish(std::filesystem::path sound, SoundSystem system = windowsSoundSystem());
    ~Swish();
    Swish(const Swish&) = delete;
    Swish& operator=(const Swish&) = delete;

    // A swish is asked for: true when it starts a burst, whose one play the caller arranges for
    // when control is back in its message loop (playDue).
    [[nodiscard]] bool request();
    void playDue();
    // A swish at once, a burst of its own.
    void play();
    // The player is in the menus, where every game starts: the sound library (else loaded at
    // the first swish) is loaded in the background, so that New Game's swish starts as soon as
    // the program's first swish always did.
    void prepare();

private:
    // Gets the sound ready to play: what it found.
    game::SwishReadiness ready();

    std::filesystem::path path_;
    SoundSystem system_;
    game::SwishPolicy policy_{0};
    TavloraSwish* handle_ = nullptr;
    bool prepared_ = false;
};

}  // namespace tavlora::windows
