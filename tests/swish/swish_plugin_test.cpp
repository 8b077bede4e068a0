// The swish plugin as the game uses it: loaded from its file, the shipped sound opened, played
// twice in a row and closed. With no sound system here it answers so and never fails.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "swish/swish_plugin_api.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Owns the library handle for one test. A failed load leaves the handle null rather than throwing,
// so check loaded() before asking for an entry. Functions got from entry() must not be called once
// this object is gone, as its destructor lets the library go.
class LoadedPlugin {
public:
    LoadedPlugin() {
#ifdef _WIN32
        library_ = ::LoadLibraryW(std::filesystem::path(TAVLORA_SWISH_PLUGIN_FILE).c_str());
#else
        // RTLD_NOW resolves the plugin's undefined symbols at once, so a missing one shows as a
        // failed load and not in the middle of a call.
        library_ = ::dlopen(TAVLORA_SWISH_PLUGIN_FILE, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    // Each load is matched by one unload; a copy would unload a second time.
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;
    ~LoadedPlugin() {
#ifdef _WIN32
        if (library_ != nullptr) {
            ::FreeLibrary(library_);
        }
#else
        if (library_ != nullptr) {
            ::dlclose(library_);
        }
#endif
    }
    [[nodiscard]] bool loaded() const {
        return library_ != nullptr;
    }
    // Nothing checks that Function matches the exported function, so the caller must name the
    // right type. A name the library does not export gives null.
    template <typename Function>
    Function entry(const char* name) const {
#ifdef _WIN32
        return reinterpret_cast<Function>(
            reinterpret_cast<void*>(::GetProcAddress(library_, name)));
#else
        return reinterpret_cast<Function>(::dlsym(library_, name));
#endif
    }

private:
#ifdef _WIN32
    HMODULE library_ = nullptr;
#else
    void* library_ = nullptr;
#endif
};

TEST(SwishPlugin, OpensPlaysAndClosesTheShippedSound) {
    const LoadedPlugin plugin;
    ASSERT_TRUE(plugin.loaded()) << TAVLORA_SWISH_PLUGIN_FILE;
    const auto open = plugin.entry<TavloraSwishOpen>("tavlora_swish_open");
    const auto play = plugin.entry<TavloraSwishPlay>("tavlora_swish_play");
    const auto state = plugin.entry<TavloraSwishStateOf>("tavlora_swish_state");
    const auto close = plugin.entry<TavloraSwishClose>("tavlora_swish_close");
    ASSERT_TRUE(open != nullptr && play != nullptr && state != nullptr && close != nullptr);

    // The path goes in as UTF-8 on every system, and u8string() gives that whatever the Windows
    // code page. Its char8_t characters need the cast below to pass as char.
    const std::u8string sound =
        (std::filesystem::path(TAVLORA_SOURCE_DIR) / "sound" / "swish.wav").u8string();
    TavloraSwish* swish = nullptr;
    const int opened = open(reinterpret_cast<const char*>(sound.c_str()), &swish);
    // Both answers pass, so the test also holds on a machine without sound; playing is tried only
    // after READY.
    ASSERT_TRUE(opened == TAVLORA_SWISH_READY || opened == TAVLORA_SWISH_NO_AUDIO) << opened;
    if (opened == TAVLORA_SWISH_READY) {
        ASSERT_NE(swish, nullptr);
        play(swish);
        play(swish);  // a new one at once restarts it
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int now = state(swish);
        // How far the sound system gets in 50 ms varies, so any of these three states is accepted.
        EXPECT_TRUE(now == TAVLORA_SWISH_CONNECTING || now == TAVLORA_SWISH_PLAYING ||
                    now == TAVLORA_SWISH_FAILED);
        // Closed while the library is still loaded: plugin unloads it at the end of the test.
        close(swish);
    }
}

TEST(SwishPlugin, AFileThatIsNoSoundIsUndecodable) {
    const LoadedPlugin plugin;
    ASSERT_TRUE(plugin.loaded());
    const auto open = plugin.entry<TavloraSwishOpen>("tavlora_swish_open");
    const std::u8string table =
        (std::filesystem::path(TAVLORA_SOURCE_DIR) / "highscores" / "highscores.dat").u8string();
    TavloraSwish* swish = nullptr;
    EXPECT_EQ(open(reinterpret_cast<const char*>(table.c_str()), &swish),
              TAVLORA_SWISH_UNDECODABLE);
    // A missing file gets the same answer as one that is there but holds no sound.
    EXPECT_EQ(open("no such file.wav", &swish), TAVLORA_SWISH_UNDECODABLE);
    // Neither failure may hand out an object, so there is nothing to close here.
    EXPECT_EQ(swish, nullptr);
}

}  // namespace
