#include "windows/swish.h"

#include <windows.h>
// after windows.h
#include <mmsystem.h>

#include "ui/swish/swish_plugin_api.h"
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

Swish::Swish(std::filesystem::path sound, SoundSystem system)
    : path_(std::move(sound)), system_(system) {}

Swish::~Swish() {
    if (handle_ != nullptr) {
        system_.close(handle_);
    }
}

void Swish::play() {
    if (!system_.deviceThere()) {
        system_.beep();
        return;
    }
    if (sound_ == Sound::Unopened) {
        // The sound code takes its path as UTF-8.
        const std::string path = utf8(path_.native());
        switch (system_.open(path.c_str(), &handle_)) {
            case TAVLORA_SWISH_READY:
                sound_ = Sound::Ready;
                break;
            case TAVLORA_SWISH_NO_AUDIO:
                break;  // the device went again: tried anew at the next swish
            default:
                sound_ = Sound::Unplayable;
                break;
        }
    }
    if (sound_ == Sound::Ready) {
        system_.play(handle_);
    } else {
        system_.beep();
    }
}

}  // namespace tavlora::windows
