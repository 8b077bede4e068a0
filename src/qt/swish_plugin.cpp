/*
 * Loads a shared library at run time, looks up its C entry points and forwards calls to them. A
 * SwishPlugin holds at most one open sound: load makes the object, open gives it a sound, and
 * until then play does nothing and state reports failure. Destroying it closes the sound but
 * leaves the library loaded.
 */
#include "qt/swish_plugin.h"

#if defined(_WIN32)
#include <QLibrary>
#else
#include <dlfcn.h>
#endif

namespace tavlora::qt {

namespace {

// The library is loaded once and stays loaded for the rest of the run: its sound thread may
// outlive a handle.
#if defined(_WIN32)
using Library = QLibrary*;
Library loadLibrary(const std::filesystem::path& file) {
    auto* library = new QLibrary(QString::fromStdWString(file.wstring()));
    if (!library->load()) {
        delete library;
        return nullptr;
    }
    return library;
}
void* entryPoint(Library library, const char* name) {
    return reinterpret_cast<void*>(library->resolve(name));
}
#else
using Library = void*;
// dlopen takes the path's own bytes: a folder whose name is not UTF-8 works too.
Library loadLibrary(const std::filesystem::path& file) {
    // RTLD_NOW makes a library with unresolved symbols fail here, not in the middle of a game;
    // RTLD_LOCAL keeps its symbols from other libraries.
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* entryPoint(Library library, const char* name) {
    return ::dlsym(library, name);
}
#endif

template <typename Function>
Function resolved(Library library, const char* name) {
    return reinterpret_cast<Function>(entryPoint(library, name));
}

}  // namespace

std::unique_ptr<SwishPlugin> SwishPlugin::load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return nullptr;
    }
    const Library library = loadLibrary(file);
    if (library == nullptr) {
        return nullptr;
    }
    std::unique_ptr<SwishPlugin> plugin(new SwishPlugin);
    plugin->open_ = resolved<TavloraSwishOpen>(library, "tavlora_swish_open");
    plugin->play_ = resolved<TavloraSwishPlay>(library, "tavlora_swish_play");
    plugin->state_ = resolved<TavloraSwishStateOf>(library, "tavlora_swish_state");
    plugin->close_ = resolved<TavloraSwishClose>(library, "tavlora_swish_close");
    // One missing entry point refuses the library, so the other methods call these pointers
    // without checking them. The half-filled object can be destroyed: swish_ is still null, so
    // close_ is not called.
    if (plugin->open_ == nullptr || plugin->play_ == nullptr || plugin->state_ == nullptr ||
        plugin->close_ == nullptr) {
        return nullptr;
    }
    return plugin;
}

SwishPlugin::~SwishPlugin() {
    if (swish_ != nullptr) {
        close_(swish_);
    }
}

int SwishPlugin::open(const std::filesystem::path& sound) {
    if (swish_ != nullptr) {
        close_(swish_);
        // Cleared before the new open, so that if that one fails without setting swish_, the old
        // sound is not closed a second time.
        swish_ = nullptr;
    }
#if defined(_WIN32)
    const std::u8string bytes = sound.u8string();  // the plugin takes UTF-8 there
    return open_(reinterpret_cast<const char*>(bytes.c_str()), &swish_);
#else
    return open_(sound.c_str(), &swish_);
#endif
}

void SwishPlugin::play() {
    if (swish_ != nullptr) {
        play_(swish_);
    }
}

int SwishPlugin::state() const {
    return swish_ == nullptr ? TAVLORA_SWISH_FAILED : state_(swish_);
}

}  // namespace tavlora::qt
