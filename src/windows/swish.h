#pragma once

#include <filesystem>

struct TavloraSwish;

namespace tavlora::windows {

// The swish of every move: the sound file beside the program, read at the first swish and
// played from memory in the background, a new swish restarting it. When the file is missing or
// is no sound the game can play, a beep instead; with no sound device, silence.
class Swish {
public:
    explicit Swish(std::filesystem::path sound);
    ~Swish();
    Swish(const Swish&) = delete;
    Swish& operator=(const Swish&) = delete;

    void play();

private:
    enum class State { Unopened, Ready, Beep, Silent };

    std::filesystem::path sound_;
    State state_ = State::Unopened;
    TavloraSwish* handle_ = nullptr;
};

}  // namespace tavlora::windows
