#include "windows/swish.h"

#include <windows.h>

#include "ui/swish/swish_plugin_api.h"
#include "windows/wide_text.h"

namespace tavlora::windows {

Swish::Swish(std::filesystem::path sound) : sound_(std::move(sound)) {}

Swish::~Swish() {
    if (handle_ != nullptr) {
        tavlora_swish_close(handle_);
    }
}

void Swish::play() {
    if (state_ == State::Unopened) {
        // The sound code takes its path as UTF-8.
        const std::string path = utf8(sound_.native());
        switch (tavlora_swish_open(path.c_str(), &handle_)) {
            case TAVLORA_SWISH_READY:
                state_ = State::Ready;
                break;
            case TAVLORA_SWISH_NO_AUDIO:
                state_ = State::Silent;
                break;
            default:
                state_ = State::Beep;
                break;
        }
    }
    switch (state_) {
        case State::Ready:
            tavlora_swish_play(handle_);
            break;
        case State::Beep:
            ::MessageBeep(MB_OK);
            break;
        default:
            break;
    }
}

}  // namespace tavlora::windows
