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
    const std::optional<game::SwishMode> mode = sequence_.mode();
    if (!mode) {
        return Mode::Unset;
    }
    return *mode == game::SwishMode::Sound ? Mode::Sound : Mode::Beep;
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

bool SwishPlayer::deviceThere() const {
    // The sound server gone since the sound was opened fails the plugin's sound.
    return plugin_ != nullptr && plugin_->state() != TAVLORA_SWISH_FAILED;
}

void SwishPlayer::playSound() {
    plugin_->play();  // a short request to the sound server, no waiting
}

void SwishPlayer::beep() {
    QApplication::beep();
}

void SwishPlayer::playLater() {
    QTimer::singleShot(0, this, [this] { sequence_.playDue(); });
}

}  // namespace tavlora::qt
