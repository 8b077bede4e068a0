// The swish on PulseAudio (and PipeWire's PulseAudio server): one playback stream, opened once
// and kept, corked while silent. A move flushes it, writes the sound and uncorks it: a few short
// messages on a socket, no new stream, no timer. Connecting and the stream's traffic happen on
// the sound library's own thread.

#include <fcntl.h>
#include <pulse/pulseaudio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "ui/swish/swish_plugin_api.h"
#include "ui/swish/wav_sound.h"

struct TavloraSwish {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    pa_sample_spec format{};  // the sound's samples: their type, rate and channels
    std::vector<std::uint8_t> samples;
    int state = TAVLORA_SWISH_CONNECTING;  // guarded by the loop's lock
    bool playWhenReady = false;
    std::chrono::steady_clock::time_point started;  // of the last swish
    std::chrono::steady_clock::duration length{};   // how long the sound lasts
};

namespace {

// The swish is 6 KB; a file many times that is not one.
constexpr std::size_t kMostBytes = 16 * 1024 * 1024;
// How far ahead the server is asked to mix the stream: little, so that a swish starts at once.
constexpr pa_usec_t kLatency = 20 * PA_USEC_PER_MSEC;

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

// The whole sound from its start: what is still queued of the one before goes, so a new swish
// restarts it. The stream runs only while there is sound in it.
void playNow(TavloraSwish* swish) {
    swish->started = std::chrono::steady_clock::now();
    unref(pa_stream_flush(swish->stream, nullptr, nullptr));
    pa_stream_write(swish->stream, swish->samples.data(), swish->samples.size(), nullptr, 0,
                    PA_SEEK_RELATIVE_ON_READ);
    unref(pa_stream_cork(swish->stream, 0, nullptr, nullptr));
}

// Played out: the stream stops, and with it every wake-up, until the next swish. The server's
// word may come late, or come for the flush that restarted the sound: a swish still sounding
// is let be, and its own end says so again.
void playedOut(pa_stream* stream, void* data) {
    const auto* swish = static_cast<TavloraSwish*>(data);
    if (std::chrono::steady_clock::now() - swish->started >= swish->length) {
        unref(pa_stream_cork(stream, 1, nullptr, nullptr));
    }
}

void streamState(pa_stream* stream, void* data) {
    auto* swish = static_cast<TavloraSwish*>(data);
    switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            swish->state = TAVLORA_SWISH_PLAYING;
            if (swish->playWhenReady) {
                swish->playWhenReady = false;
                playNow(swish);
            }
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            swish->state = TAVLORA_SWISH_FAILED;
            break;
        default:
            break;
    }
}

void openStream(TavloraSwish* swish) {
    swish->stream = pa_stream_new(swish->context, "Swish", &swish->format, nullptr);
    if (swish->stream == nullptr) {
        swish->state = TAVLORA_SWISH_FAILED;
        return;
    }
    pa_stream_set_state_callback(swish->stream, streamState, swish);
    pa_stream_set_underflow_callback(swish->stream, playedOut, swish);
    const auto latency = static_cast<std::uint32_t>(pa_usec_to_bytes(kLatency, &swish->format));
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = latency;
    buffer.prebuf = 0;  // a swish starts with its first bytes, however few
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(swish->stream, nullptr, &buffer, flags, nullptr, nullptr) < 0) {
        swish->state = TAVLORA_SWISH_FAILED;
    }
}

void contextState(pa_context* context, void* data) {
    auto* swish = static_cast<TavloraSwish*>(data);
    switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            openStream(swish);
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
    if (swish->stream != nullptr) {
        pa_stream_set_state_callback(swish->stream, nullptr, nullptr);
        pa_stream_disconnect(swish->stream);
        pa_stream_unref(swish->stream);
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
