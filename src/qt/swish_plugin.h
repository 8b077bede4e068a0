#pragma once

#include <filesystem>
#include <memory>

#include "swish/swish_plugin_api.h"

namespace tavlora::qt {

// The swish plugin, loaded from a file: the game links no sound library of its own, so none is
// loaded before the first swish and none at all for a player who never plays.
class SwishPlugin {
public:
    // The plugin in file, or nothing when it is missing or lacks an entry point.
    static std::unique_ptr<SwishPlugin> load(const std::filesystem::path& file);
    ~SwishPlugin();
    SwishPlugin(const SwishPlugin&) = delete;
    SwishPlugin& operator=(const SwishPlugin&) = delete;

    // Opens the sound; a TavloraSwishOpened value.
    int open(const std::filesystem::path& sound);
    void play();
    // A TavloraSwishState value; FAILED when nothing is open.
    [[nodiscard]] int state() const;

private:
    SwishPlugin() = default;

    TavloraSwishOpen open_ = nullptr;
    TavloraSwishPlay play_ = nullptr;
    TavloraSwishStateOf state_ = nullptr;
    TavloraSwishClose close_ = nullptr;
    TavloraSwish* swish_ = nullptr;
};

}  // namespace tavlora::qt
