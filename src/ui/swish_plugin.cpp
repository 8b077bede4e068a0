/*
 * Looks up the four C functions of the swish plugin in a shared library and calls them through one
 * object that owns at most one open sound. load comes first and gives an object only when all four
 * are found. open then fills swish_, the handle that play, state and the destructor pass back to
 * the library.
 */
#include "ui/swish_plugin.h"

#if defined(_WIN32)
#include <QLibrary>
#else
#include <dlfcn.h>
#endif

namespace tavlora::ui {

namespace {

// The library stays loaded for the rest of the run: its sound thread may outlive a handle.
#if defined(_WIN32)
void* entryPoint(const std::filesystem::path& file, const char* name) {
    static QLibrary* library = nullptr;
    // The lookups for one file share this object; another path gets a new one, and the old stays
    // loaded.
    if (library == nullptr || library->fileName() != QString::fromStdWString(file.wstring())) {
        library = new QLibrary(QString::fromStdWString(file.wstring()));
    }
    return reinterpret_cast<void*>(library->resolve(name));
}
#else
// dlopen takes the path's own bytes: a folder whose name is not UTF-8 works too.
void* entryPoint(const std::filesystem::path& file, const char* name) {
    // RTLD_NOW makes a library with unresolved functions fail here, as a null result, and not at
    // the first swish. Later calls for the same file get the library already loaded.
    void* library = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    return library == nullptr ? nullptr : ::dlsym(library, name);
}
#endif

template <typename Function>
Function resolved(const std::filesystem::path& file, const char* name) {
    return reinterpret_cast<Function>(entryPoint(file, name));
}

}  // namespace

std::unique_ptr<SwishPlugin> SwishPlugin::load(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return nullptr;
    }
    std::unique_ptr<SwishPlugin> plugin(new SwishPlugin);
    plugin->open_ = resolved<TavloraSwishOpen>(file, "tavlora_swish_open");
    plugin->play_ = resolved<TavloraSwishPlay>(file, "tavlora_swish_play");
    plugin->state_ = resolved<TavloraSwishStateOf>(file, "tavlora_swish_state");
    plugin->close_ = resolved<TavloraSwishClose>(file, "tavlora_swish_close");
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
    // The old handle is closed and cleared before open_ runs. If that fails without giving a new
    // one, play does nothing and state answers failed.
    if (swish_ != nullptr) {
        close_(swish_);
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

int SwishPlugin::state() {
    return swish_ == nullptr ? TAVLORA_SWISH_FAILED : state_(swish_);
}

}  // namespace tavlora::ui
