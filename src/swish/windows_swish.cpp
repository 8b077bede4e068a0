// The swish on Windows: the whole WAVE file kept in memory and handed to PlaySound, which plays it
// without waiting and stops the sound still playing, so a new swish restarts it.

#include <windows.h>
// after windows.h
#include <fcntl.h>
#include <io.h>
#include <mmsystem.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "swish/swish_plugin_api.h"
#include "swish/wav_sound.h"

struct TavloraSwish {
    std::vector<std::uint8_t> file;  // what PlaySound reads while it plays
};

namespace {

// The swish is 6 KB; a file many times that is not one.
constexpr std::int64_t kMostBytes = 16 * 1024 * 1024;

std::wstring widened(const char* utf8) {
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// The file's bytes when it is a regular file of a sound's size; else none.
std::vector<std::uint8_t> readSoundFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    const std::wstring wide = widened(path);
    const int fd = wide.empty() ? -1 : ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        return bytes;
    }
    struct _stat64 info {};
    if (::_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG && info.st_size > 0 &&
        info.st_size <= kMostBytes) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const int n =
                ::_read(fd, bytes.data() + got, static_cast<unsigned>(bytes.size() - got));
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
    }
    ::_close(fd);
    return bytes;
}

}  // namespace

extern "C" {

int tavlora_swish_open(const char* soundPath, TavloraSwish** out) {
    std::vector<std::uint8_t> file = readSoundFile(soundPath);
    // Only what the other platforms play: PlaySound would take other formats, or none silently.
    if (!tavlora::swish::readWav(file)) {
        return TAVLORA_SWISH_UNDECODABLE;
    }
    if (::waveOutGetNumDevs() == 0) {
        return TAVLORA_SWISH_NO_AUDIO;
    }
    *out = new TavloraSwish{std::move(file)};
    return TAVLORA_SWISH_READY;
}

void tavlora_swish_play(TavloraSwish* swish) {
    ::PlaySoundA(reinterpret_cast<LPCSTR>(swish->file.data()), nullptr,
                 SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
}

int tavlora_swish_state(TavloraSwish* /*swish*/) {
    return TAVLORA_SWISH_PLAYING;
}

void tavlora_swish_close(TavloraSwish* swish) {
    ::PlaySoundA(nullptr, nullptr, 0);  // the memory it plays from goes next
    delete swish;
}
}
