#include "qt/swish_player.h"

#include <QApplication>
#include <QTimer>

#include "qt/swish_plugin.h"

namespace tavlora::qt {

SwishPlayer::SwishPlayer(std::filesystem::path sound, std::vector<std::filesystem::path> plugins,
                         QObject* parent)
    : QObject(parent), sound_(std::move(sound)), plugins_(std::move(plugins)) {
    clock_.start();
}

SwishPlayer::~SwishPlayer() = default;

SwishPlayer::Mode SwishPlayer::mode() const {
    const std::optional<game::SwishMode> mode = policy_.mode();
    if (!mode) {
        return Mode::Unset;
    }
    switch (*mode) {
        case game::SwishMode::Sound:
            // A sound system that went away since is as good as none: the next swish beeps.
            return plugin_->state() == TAVLORA_SWISH_FAILED ? Mode::Beep : Mode::Sound;
        case game::SwishMode::Beep:
            break;
    }
    return Mode::Beep;
}

game::SwishReadiness SwishPlayer::ready() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(sound_, error)) {
        return game::SwishReadiness::NoSoundFile;
    }
    for (auto place = plugins_.begin(); plugin_ == nullptr && place != plugins_.end(); ++place) {
        plugin_ = SwishPlugin::load(*place);
    }
    if (plugin_ == nullptr) {
        // A copy of the game without its plugin, or one that does not load here: the beep, as
        // for a missing sound, so that a move is still heard.
        return game::SwishReadiness::NoPlayer;
    }
    switch (plugin_->open(sound_)) {
        case TAVLORA_SWISH_READY:
            return game::SwishReadiness::Ready;
        case TAVLORA_SWISH_UNDECODABLE:
            return game::SwishReadiness::NotASound;  // the file is there but is no sound
        default:
            return game::SwishReadiness::NoDevice;  // looked for again a little later
    }
}

void SwishPlayer::requestSwish() {
    if (!policy_.request()) {
        return;  // the burst's one play is on its way
    }
    const std::int64_t now = clock_.elapsed();
    if (policy_.mode() == game::SwishMode::Sound && plugin_->state() == TAVLORA_SWISH_FAILED) {
        policy_.deviceLost(now);
    }
    if (policy_.needsReadying(now)) {
        policy_.readied(ready(), now);
    }
    // Played once control is back in the event loop, whatever else the burst asks for.
    QTimer::singleShot(0, this, &SwishPlayer::playNow);
}

void SwishPlayer::playNow() {
    switch (policy_.play()) {
        case game::SwishMode::Sound:
            plugin_->play();  // a short request to the sound server, no waiting
            break;
        case game::SwishMode::Beep:
            QApplication::beep();
            break;
    }
}

}  // namespace tavlora::qt
