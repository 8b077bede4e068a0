#pragma once

#include <filesystem>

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

// The swish of every move: the sound file beside the program, read at the first swish that has
// a sound device to play on and played from memory in the background, a new swish restarting
// it. Each swish looks again whether there is a sound device, so one that comes (or goes) while
// the game runs is used (or missed) from the next move on. Where the sound cannot play, for
// want of a device or because the file is missing or is no sound the game can play, a beep.
class Swish {
public:
    explicit Swish(std::filesystem::path sound, SoundSystem system = windowsSoundSystem());
    ~Swish();
    Swish(const Swish&) = delete;
    Swish& operator=(const Swish&) = delete;

    void play();

private:
    enum class Sound { Unopened, Ready, Unplayable };

    std::filesystem::path path_;
    SoundSystem system_;
    Sound sound_ = Sound::Unopened;
    TavloraSwish* handle_ = nullptr;
};

}  // namespace tavlora::windows
