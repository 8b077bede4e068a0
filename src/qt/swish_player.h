#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/swish_policy.h"

namespace tavlora::qt {

class SwishPlugin;

// Plays the swish (sound/swish.wav) in the background as the game's swish policy says: nothing is
// loaded until the first request, so start-up pays nothing; then the swish plugin is loaded from
// the first of its places that holds it. A missing or undecodable file, or no plugin that loads,
// gives the platform's beep instead, and so does a missing audio device until one is found at a
// later swish. Requests made in one go are one play. It never waits on the sound system.
class SwishPlayer : public QObject {
    Q_OBJECT
public:
    SwishPlayer(std::filesystem::path sound, std::vector<std::filesystem::path> plugins,
                QObject* parent = nullptr);
    ~SwishPlayer() override;

    void requestSwish();

    // How it plays: not decided until the first request, then the file or the beep.
    enum class Mode { Unset, Sound, Beep };
    [[nodiscard]] Mode mode() const;
    // How many requests reached the player; for tests and figures.
    [[nodiscard]] int requests() const { return policy_.requests(); }
    [[nodiscard]] const std::filesystem::path& soundPath() const { return sound_; }

private:
    // Gets the sound ready to play: what it found.
    game::SwishReadiness ready();
    void playNow();

    std::filesystem::path sound_;
    std::vector<std::filesystem::path> plugins_;
    std::unique_ptr<SwishPlugin> plugin_;
    game::SwishPolicy policy_;
    QElapsedTimer clock_;
};

}  // namespace tavlora::qt
