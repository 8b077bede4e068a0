#include "windows/swish.h"

#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include "swish/swish_plugin_api.h"
#include "windows/wide_text.h"

namespace tavlora::windows {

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

Swish::Swish(std::filesystem::path sound, SoundSystem system, std::function<void()> postPlay)
    : path_(std::move(sound)), system_(system), postPlay_(std::move(postPlay)) {}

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

std::int64_t Swish::now() const {
    return static_cast<std::int64_t>(::GetTickCount64());
}

void Swish::playLater() {
    if (postPlay_) {
        postPlay_();
    } else {
        due_ = true;
    }
}

void Swish::play() {
    request();
    if (due_) {
        due_ = false;
        playDue();
    }
}

void Swish::prepare() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    // The library alone, which the first swish would load first: the driver it opens stays
    // the first swish's, as it always was, so that nothing the game's end waits for is left
    // starting in the background.
    const auto load = [](void* /*parameter*/) -> DWORD {
        (void)::LoadLibraryW(L"winmm.dll");  // kept for the swishes to come
        return 0;
    };
    if (HANDLE thread = ::CreateThread(nullptr, 0, load, nullptr, 0, nullptr)) {
        ::CloseHandle(thread);
    }
}

}  // namespace tavlora::windows
