#include "ui/swish_player.h"

#include <QApplication>
#include <QTimer>

#include "ui/swish_plugin.h"

namespace tavlora::ui {

SwishPlayer::SwishPlayer(std::filesystem::path sound, std::vector<std::filesystem::path> plugins,
                         QObject* parent)
    : QObject(parent), sound_(std::move(sound)), plugins_(std::move(plugins)) {}

SwishPlayer::~SwishPlayer() = default;

SwishPlayer::Mode SwishPlayer::mode() const {
    // A sound system that went away since is as good as none.
    if (mode_ == Mode::Sound && plugin_->state() == TAVLORA_SWISH_FAILED) {
        return Mode::Silent;
    }
    return mode_;
}

void SwishPlayer::setUp() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(sound_, error)) {
        mode_ = Mode::Beep;
        return;
    }
    for (const std::filesystem::path& place : plugins_) {
        plugin_ = SwishPlugin::load(place);
        if (plugin_ != nullptr) {
            break;
        }
    }
    if (plugin_ == nullptr) {
        // A copy of the game without its plugin, or one that does not load here: the beep, as
        // for a missing sound, so that a move is still heard.
        mode_ = Mode::Beep;
        return;
    }
    switch (plugin_->open(sound_)) {
        case TAVLORA_SWISH_READY:
            mode_ = Mode::Sound;
            break;
        case TAVLORA_SWISH_UNDECODABLE:
            mode_ = Mode::Beep;  // the file is there but is no sound
            break;
        default:
            mode_ = Mode::Silent;  // no audio device: no sound, no message, no delay
            break;
    }
}

void SwishPlayer::requestSwish() {
    ++requests_;
    if (mode_ == Mode::Unset) {
        setUp();
    }
    if (mode_ == Mode::Silent) {
        return;
    }
    // Requests made in one go (a shuffle makes up to 250) each end the one before, so only the
    // last is heard: one play, once control is back in the event loop, sounds the same.
    if (!playPending_) {
        playPending_ = true;
        QTimer::singleShot(0, this, &SwishPlayer::playNow);
    }
}

void SwishPlayer::playNow() {
    playPending_ = false;
    if (mode_ == Mode::Sound) {
        plugin_->play();  // a short request to the sound server, no waiting
    } else if (mode_ == Mode::Beep) {
        QApplication::beep();
    }
}

}  // namespace tavlora::ui
