#include "windows/swish.h"

#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include "swish/swish_plugin_api.h"
#include "windows/wide_text.h"

namespace tavlora::windows {

namespace {

std::int64_t now() {
    return static_cast<std::int64_t>(::GetTickCount64());
}

}  // namespace

SoundSystem windowsSoundSystem() {
    return {
        // A count Windows keeps: cheap enough for every move.
        [] { return ::waveOutGetNumDevs() > 0; },
        tavlora_swish_open,
        tavlora_swish_play,
        tavlora_swish_close,
        [] { ::MessageBeep(MB_OK); },
    };
}

Swish::Swish(std::filesystem::path sound, SoundSystem system)
    : path_(std::move(sound)), system_(system) {}

Swish::~Swish() {
    if (handle_ != nullptr) {
        system_.close(handle_);
    }
}

game::SwishReadiness Swish::ready() {
    if (!system_.deviceThere()) {
        return game::SwishReadiness::NoDevice;
    }
    if (handle_ != nullptr) {
        return game::SwishReadiness::Ready;  // read once, kept while the device comes and goes
    }
    // The sound code takes its path as UTF-8.
    const std::string path = utf8(path_.native());
    switch (system_.open(path.c_str(), &handle_)) {
        case TAVLORA_SWISH_READY:
            return game::SwishReadiness::Ready;
        case TAVLORA_SWISH_NO_AUDIO:
            return game::SwishReadiness::NoDevice;  // the device went again meanwhile
        default:
            return game::SwishReadiness::NotASound;  // missing, or no sound the game can play
    }
}

bool Swish::request() {
    if (!policy_.request()) {
        return false;
    }
    const std::int64_t at = now();
    if (policy_.mode() == game::SwishMode::Sound && !system_.deviceThere()) {
        policy_.deviceLost(at);
    }
    if (policy_.needsReadying(at)) {
        policy_.readied(ready(), at);
    }
    return true;
}

void Swish::playDue() {
    switch (policy_.play()) {
        case game::SwishMode::Sound:
            system_.play(handle_);
            break;
        case game::SwishMode::Beep:
            system_.beep();
            break;
    }
}

void Swish::play() {
    if (request()) {
        playDue();
    }
}

void Swish::prepare() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    // A copy of the check for the thread, which may outlive this object as the game ends.
    auto* check = new SoundSystem(system_);
    const auto look = [](void* parameter) -> DWORD {
        auto* system = static_cast<SoundSystem*>(parameter);
        (void)system->deviceThere();
        delete system;
        return 0;
    };
    if (HANDLE thread = ::CreateThread(nullptr, 0, look, check, 0, nullptr)) {
        ::CloseHandle(thread);
    } else {
        delete check;  // then the first swish loads it, as without
    }
}

}  // namespace tavlora::windows
