#include "ui/swish_player.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace tavlora::ui {

SwishPlayer::SwishPlayer(QString soundPath, QObject* parent)
    : QObject(parent), soundPath_(std::move(soundPath)) {}

SwishPlayer::~SwishPlayer() = default;

void SwishPlayer::setUp() {
    if (!QFileInfo(soundPath()).isFile()) {
        mode_ = Mode::Beep;
        return;
    }
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        mode_ = Mode::Silent;  // no audio device: no sound, no message, no delay
        return;
    }
    mode_ = Mode::Sound;
}

void SwishPlayer::startSound() {
    // Each swish gets a sound effect of its own: Qt 6.4's PulseAudio output drops most plays
    // of a long-lived effect once its stream has been idle for a few seconds. The decoded
    // sound is cached by Qt, so a fresh effect costs about a tenth of a millisecond, and
    // replacing the one before stops it: a new request still restarts the swish.
    delete effect_;
    effect_ = new QSoundEffect(this);
    connect(effect_, &QSoundEffect::statusChanged, this, [this, effect = effect_] {
        if (effect == effect_ && effect->status() == QSoundEffect::Error) {
            mode_ = Mode::Beep;  // the file is there but does not decode
            QApplication::beep();
        }
    });
    effect_->setSource(QUrl::fromLocalFile(soundPath()));
    effect_->play();
}

void SwishPlayer::requestSwish() {
    ++requests_;
    if (mode_ == Mode::Unset) {
        setUp();
    }
    // Requests made in one go (a shuffle makes up to 250) each end the one before, so only the
    // last is heard: one play, once control is back in the event loop, sounds the same and
    // keeps the handler that asked from waiting on the audio system.
    if (!playPending_) {
        playPending_ = true;
        QTimer::singleShot(0, this, &SwishPlayer::playNow);
    }
}

void SwishPlayer::playNow() {
    playPending_ = false;
    switch (mode_) {
        case Mode::Sound:
            startSound();
            break;
        case Mode::Beep:
            QApplication::beep();
            break;
        case Mode::Unset:
        case Mode::Silent:
            break;
    }
}

}  // namespace tavlora::ui
