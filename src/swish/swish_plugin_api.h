#pragma once

// The swish plugin's entry points: a plain C interface, so that the game and the plugin share no
// C++ or toolkit types and a plugin built for another sound system drops in as it is. The game
// loads the plugin at the first swish request; until then no sound library is in the process.

#if defined(_WIN32)
#define TAVLORA_SWISH_EXPORT __declspec(dllexport)
#else
#define TAVLORA_SWISH_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// What opening the sound came to.
enum TavloraSwishOpened {
    TAVLORA_SWISH_READY = 0,        // it plays (the sound system may still be connecting)
    TAVLORA_SWISH_UNDECODABLE = 1,  // the file is not a sound this plugin can play
    TAVLORA_SWISH_NO_AUDIO = 2,     // no sound system to play on
};

// Where a handle stands once opened.
enum TavloraSwishState {
    TAVLORA_SWISH_CONNECTING = 0,
    TAVLORA_SWISH_PLAYING = 1,  // connected, the sound is loaded: plays are heard
    TAVLORA_SWISH_FAILED = 2,   // the sound system went away or refused the sound
};

struct TavloraSwish;

// Reads the sound file (its path in the file system's own bytes) and starts connecting to the
// sound system without waiting for it. *swish is set only when READY is returned.
typedef int (*TavloraSwishOpen)(const char* soundPath, TavloraSwish** swish);
// Starts the sound, stopping the one before if it still plays. Returns at once.
typedef void (*TavloraSwishPlay)(TavloraSwish* swish);
typedef int (*TavloraSwishStateOf)(TavloraSwish* swish);
typedef void (*TavloraSwishClose)(TavloraSwish* swish);

TAVLORA_SWISH_EXPORT int tavlora_swish_open(const char* soundPath, TavloraSwish** swish);
TAVLORA_SWISH_EXPORT void tavlora_swish_play(TavloraSwish* swish);
TAVLORA_SWISH_EXPORT int tavlora_swish_state(TavloraSwish* swish);
TAVLORA_SWISH_EXPORT void tavlora_swish_close(TavloraSwish* swish);
}
