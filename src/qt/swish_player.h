#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/swish_output.h"
#include "game/swish_sequence.h"

namespace tavlora::qt {

class SwishPlugin;

// Plays the swish (sound/swish.wav) in the background as the game's swish sequence says: nothing
// is loaded until the first request, so start-up pays nothing; then the swish plugin is loaded
// from the first of its places that holds it. A missing or undecodable file, or no plugin that
// loads, gives the platform's beep instead, and so does a missing audio device until one is found
// at a later swish. It never waits on the sound system.
class SwishPlayer : public QObject, private game::SwishOutput {
    Q_OBJECT
public:
    SwishPlayer(std::filesystem::path sound, std::vector<std::filesystem::path> plugins,
                QObject* parent = nullptr);
    ~SwishPlayer() override;

    void requestSwish() { sequence_.request(); }

    // How it plays: not decided until the first request, then the file or the beep.
    enum class Mode { Unset, Sound, Beep };
    [[nodiscard]] Mode mode() const;
    // How many requests reached the player; for tests and figures.
    [[nodiscard]] int requests() const { return sequence_.requests(); }
    [[nodiscard]] const std::filesystem::path& soundPath() const { return sound_; }

private:
    game::SwishReadiness ready() override;
    [[nodiscard]] bool deviceThere() const override;
    void playSound() override;
    void beep() override;
    void playLater() override;
    [[nodiscard]] std::int64_t now() const override { return clock_.elapsed(); }

    std::filesystem::path sound_;
    std::vector<std::filesystem::path> plugins_;
    std::unique_ptr<SwishPlugin> plugin_;
    QElapsedTimer clock_;
    game::SwishSequence sequence_{*this};
};

}  // namespace tavlora::qt
