#pragma once

#include <QObject>
#include <filesystem>
#include <memory>
#include <vector>

namespace tavlora::ui {

class SwishPlugin;

// Plays the swish (sound/swish.wav) in the background for every request; a new request
// restarts it. Nothing is loaded until the first request, so start-up pays nothing: then the
// swish plugin is loaded from the first of its places that holds it. A missing or undecodable
// file, or no plugin that loads, gives the platform's beep instead; with no audio device it stays
// silent, and a silent player does no work per request. It never waits on the sound system.
class SwishPlayer : public QObject {
    Q_OBJECT
public:
    SwishPlayer(std::filesystem::path sound, std::vector<std::filesystem::path> plugins,
                QObject* parent = nullptr);
    ~SwishPlayer() override;

    void requestSwish();

    // How it plays: not decided until the first request, then the file, the beep, or nothing.
    enum class Mode { Unset, Sound, Beep, Silent };
    [[nodiscard]] Mode mode() const;
    // How many requests reached the player; for tests and figures.
    [[nodiscard]] int requests() const { return requests_; }
    [[nodiscard]] const std::filesystem::path& soundPath() const { return sound_; }

private:
    void setUp();
    void playNow();

    std::filesystem::path sound_;
    std::vector<std::filesystem::path> plugins_;
    std::unique_ptr<SwishPlugin> plugin_;
    Mode mode_ = Mode::Unset;
    bool playPending_ = false;
    int requests_ = 0;
};

}  // namespace tavlora::ui
