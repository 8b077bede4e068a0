#pragma once

#include <filesystem>
#include <functional>

#include "game/swish_output.h"
#include "game/swish_sequence.h"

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

// The swish of every move, as the game's swish sequence says: the sound file beside the program,
// read at the first swish that has a sound device to play on and played from memory in the
// background, a new swish restarting it; a beep wherever it cannot play. Windows keeps count of
// its sound devices, so each burst of swishes looks again at no cost: a device that comes (or
// goes) while the game runs is used (or missed) from the next move on.
class Swish : private game::SwishOutput {
public:
    // postPlay arranges a call of playDue for when control is back in the message loop; without
    // it, play is the only way to a swish.
    explicit Swish(std::filesystem::path sound, SoundSystem system = windowsSoundSystem(),
                   std::function<void()> postPlay = {});
    ~Swish() override;
    Swish(const Swish&) = delete;
    Swish& operator=(const Swish&) = delete;

    // A swish is asked for: a burst's first posts its one play.
    void request() { sequence_.request(); }
    void playDue() { sequence_.playDue(); }
    // A swish at once, a burst of its own, where nothing posts a play.
    void play();
    // The player is in the menus, where every game starts: the sound library (else loaded at
    // the first swish) is loaded in the background, so that New Game's swish starts as soon as
    // the program's first swish always did.
    void prepare();

private:
    game::SwishReadiness ready() override;
    [[nodiscard]] bool deviceThere() const override { return system_.deviceThere(); }
    void playSound() override { system_.play(handle_); }
    void beep() override { system_.beep(); }
    void playLater() override;
    [[nodiscard]] std::int64_t now() const override;

    std::filesystem::path path_;
    SoundSystem system_;
    std::function<void()> postPlay_;
    TavloraSwish* handle_ = nullptr;
    bool due_ = false;
    bool prepared_ = false;
    game::SwishSequence sequence_{*this, 0};
};

}  // namespace tavlora::windows
