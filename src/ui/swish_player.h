#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "board/swish_sound.h"

class QSoundEffect;

namespace tavlora::ui {

// Plays the swish (sound/swish.wav) in the background for every request; a new request
// restarts it. Nothing is loaded until the first request, so start-up pays nothing. A missing
// or undecodable file gives the platform's beep instead; with no audio device it stays silent.
// It never waits on the sound's playing state.
class SwishPlayer : public QObject, public board::SwishSound {
    Q_OBJECT
public:
    explicit SwishPlayer(QString soundPath, QObject* parent = nullptr);
    ~SwishPlayer() override;

    void requestSwish() override;

    // How it plays: not decided until the first request, then the file, the beep, or nothing.
    enum class Mode { Unset, Sound, Beep, Silent };
    [[nodiscard]] Mode mode() const { return mode_; }
    // How many requests reached the player; for tests and figures.
    [[nodiscard]] int requests() const { return requests_; }
    [[nodiscard]] const QString& soundPath() const { return soundPath_; }

private:
    void setUp();
    void playNow();
    void startSound();

    QString soundPath_;
    Mode mode_ = Mode::Unset;
    QSoundEffect* effect_ = nullptr;
    bool playPending_ = false;
    int requests_ = 0;
};

}  // namespace tavlora::ui
