// The swish on PulseAudio (and PipeWire's PulseAudio server): the sound is uploaded once into
// the server's sample cache, and a move asks the server to play it: one short message, no
// stream of ours to feed, nothing running between swishes. A new swish stops the one still
// sounding, so it restarts as it should. Connecting and the replies happen on the sound
// library's own thread.

#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "swish/swish_plugin_api.h"
#include "swish/wav_sound.h"

struct TavloraSwish {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* upload = nullptr;  // only while the sound goes into the server's cache
    pa_sample_spec format{};      // the sound's samples: their type, rate and channels
    std::vector<std::uint8_t> samples;
    std::string name;  // the sound's name in the server's cache, this game's own
    int state = TAVLORA_SWISH_CONNECTING;  // guarded by the loop's lock
    bool playWhenReady = false;
    std::chrono::steady_clock::time_point started;  // of the last swish
    std::chrono::steady_clock::duration length{};   // how long the sound lasts
    std::uint32_t sounding = PA_INVALID_INDEX;      // the server's playback of the last swish
};

namespace {

// The swish is 6 KB; a file many times that is not one.
constexpr std::size_t kMostBytes = 16 * 1024 * 1024;

// The file's bytes, read without ever blocking on something that is not a regular file.
std::vector<std::uint8_t> readSoundFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return bytes;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) <= kMostBytes) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

pa_sample_format_t paFormat(tavlora::swish::WavSound::Format format) {
    using F = tavlora::swish::WavSound::Format;
    switch (format) {
        case F::U8:
            return PA_SAMPLE_U8;
        case F::S16LE:
            return PA_SAMPLE_S16LE;
        case F::S24LE:
            return PA_SAMPLE_S24LE;
        case F::S32LE:
            return PA_SAMPLE_S32LE;
        case F::Float32LE:
            return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

void unref(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

// The server's cache is shared by every program and outlives the connection: the sound's name
// there comes from its bytes, so every copy of the game with this sound uses one entry, and a
// copy with another sound never plays this one.
std::string cacheName(const pa_sample_spec& format, const std::vector<std::uint8_t>& samples) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    const auto mix = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ULL; };
    for (const std::uint8_t byte : samples) {
        mix(byte);
    }
    mix(static_cast<std::uint8_t>(format.format));
    mix(format.channels);
    for (int shift = 0; shift < 32; shift += 8) {
        mix(static_cast<std::uint8_t>(format.rate >> shift));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("tavlora-swish-") + hex;
}

void playing(pa_context* /*context*/, std::uint32_t index, void* data) {
    static_cast<TavloraSwish*>(data)->sounding = index;
}

// The whole sound from its start; the one before stops if it still sounds.
void playNow(TavloraSwish* swish) {
    const auto now = std::chrono::steady_clock::now();
    if (swish->sounding != PA_INVALID_INDEX && now - swish->started < swish->length) {
        unref(pa_context_kill_sink_input(swish->context, swish->sounding, nullptr, nullptr));
    }
    swish->sounding = PA_INVALID_INDEX;
    swish->started = now;
    pa_proplist* about = pa_proplist_new();
    pa_proplist_sets(about, PA_PROP_MEDIA_ROLE, "game");
    pa_proplist_sets(about, PA_PROP_EVENT_ID, "tavlora-swish");
    unref(pa_context_play_sample_with_proplist(swish->context, swish->name.c_str(), nullptr,
                                               PA_VOLUME_INVALID, about, playing, swish));
    pa_proplist_free(about);
}

// The upload stream ends once the server holds the sound; from then on plays are heard.
void uploadState(pa_stream* stream, void* data) {
    auto* swish = static_cast<TavloraSwish*>(data);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_write(stream, swish->samples.data(), swish->samples.size(), nullptr, 0,
                            PA_SEEK_RELATIVE);
            pa_stream_finish_upload(stream);
            break;
        case PA_STREAM_TERMINATED:
            swish->state = TAVLORA_SWISH_PLAYING;
            if (swish->playWhenReady) {
                swish->playWhenReady = false;
                playNow(swish);
            }
            break;
        case PA_STREAM_FAILED:
            swish->state = TAVLORA_SWISH_FAILED;
            break;
        default:
            break;
    }
}

void uploadSound(TavloraSwish* swish) {
    swish->upload = pa_stream_new(swish->context, swish->name.c_str(), &swish->format, nullptr);
    if (swish->upload == nullptr) {
        swish->state = TAVLORA_SWISH_FAILED;
        return;
    }
    pa_stream_set_state_callback(swish->upload, uploadState, swish);
    if (pa_stream_connect_upload(swish->upload, swish->samples.size()) < 0) {
        swish->state = TAVLORA_SWISH_FAILED;
    }
}

void contextState(pa_context* context, void* data) {
    auto* swish = static_cast<TavloraSwish*>(data);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            uploadSound(swish);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            swish->state = TAVLORA_SWISH_FAILED;
            break;
        default:
            break;
    }
}

void startPlay(TavloraSwish* swish) {
    switch (swish->state) {
        case TAVLORA_SWISH_PLAYING:
            playNow(swish);
            break;
        case TAVLORA_SWISH_CONNECTING:
            swish->playWhenReady = true;  // heard as soon as the stream is there
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" {

int tavlora_swish_open(const char* soundPath, TavloraSwish** out) {
    const std::optional<tavlora::swish::WavSound> sound =
        tavlora::swish::readWav(readSoundFile(soundPath));
    if (!sound) {
        return TAVLORA_SWISH_UNDECODABLE;
    }
    auto* swish = new TavloraSwish;
    // The reader takes only what the server plays: 1 to 8 channels, rates up to its most.
    swish->format = {paFormat(sound->format), sound->rate, sound->channels};
    swish->samples = sound->samples;
    swish->name = cacheName(swish->format, swish->samples);
    swish->length =
        std::chrono::microseconds(pa_bytes_to_usec(swish->samples.size(), &swish->format));
    swish->loop = pa_threaded_mainloop_new();
    pa_proplist* about = pa_proplist_new();
    pa_proplist_sets(about, PA_PROP_APPLICATION_NAME, "Tavlora");
    pa_proplist_sets(about, PA_PROP_APPLICATION_ID, "org.tavlora.Tavlora");
    pa_proplist_sets(about, PA_PROP_APPLICATION_ICON_NAME, "org.tavlora.Tavlora");
    pa_proplist_sets(about, PA_PROP_MEDIA_ROLE, "game");
    swish->context = swish->loop == nullptr
                         ? nullptr
                         : pa_context_new_with_proplist(pa_threaded_mainloop_get_api(swish->loop),
                                                        "Tavlora", about);
    pa_proplist_free(about);
    // No server is started for us: a machine without one is a machine without audio.
    if (swish->context == nullptr ||
        pa_context_connect(swish->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        tavlora_swish_close(swish);
        return TAVLORA_SWISH_NO_AUDIO;
    }
    pa_context_set_state_callback(swish->context, contextState, swish);
    if (pa_threaded_mainloop_start(swish->loop) < 0) {
        tavlora_swish_close(swish);
        return TAVLORA_SWISH_NO_AUDIO;
    }
    *out = swish;
    return TAVLORA_SWISH_READY;
}

void tavlora_swish_play(TavloraSwish* swish) {
    pa_threaded_mainloop_lock(swish->loop);
    startPlay(swish);
    pa_threaded_mainloop_unlock(swish->loop);
}

int tavlora_swish_state(TavloraSwish* swish) {
    pa_threaded_mainloop_lock(swish->loop);
    const int state = swish->state;
    pa_threaded_mainloop_unlock(swish->loop);
    return state;
}

void tavlora_swish_close(TavloraSwish* swish) {
    if (swish->loop != nullptr) {
        pa_threaded_mainloop_stop(swish->loop);
    }
    if (swish->upload != nullptr) {
        pa_stream_set_state_callback(swish->upload, nullptr, nullptr);
        pa_stream_disconnect(swish->upload);
        pa_stream_unref(swish->upload);
    }
    if (swish->context != nullptr) {
        pa_context_set_state_callback(swish->context, nullptr, nullptr);
        pa_context_disconnect(swish->context);
        pa_context_unref(swish->context);
    }
    if (swish->loop != nullptr) {
        pa_threaded_mainloop_free(swish->loop);
    }
    delete swish;
}
}
