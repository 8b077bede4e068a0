// The Windows game's swish, decided anew at every move from what there is at that moment: a
// sound device that comes while the game runs is played on from the next move, one that goes
// leaves the beep, and a sound that cannot play beeps. Played on a sound system of the test's
// own, since Wine's sound devices are fixed when a program starts.

#include "windows/swish.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "swish/swish_plugin_api.h"

namespace tavlora::windows {
namespace {

// What the test's sound system has at the moment, and what it was asked, in order.
bool deviceNow = false;
int openGives = TAVLORA_SWISH_READY;
std::string asked;
// The handle of the opened sound: only ever compared, never looked into.
int soundOpened = 0;
TavloraSwish* const theSound = reinterpret_cast<TavloraSwish*>(&soundOpened);

SoundSystem testSoundSystem() {
    return {
        [] { return deviceNow; },
        [](const char* /*path*/, TavloraSwish** swish) {
            asked += "open ";
            if (openGives == TAVLORA_SWISH_READY) {
                *swish = theSound;
            }
            return openGives;
        },
        [](TavloraSwish* swish) { asked += swish == theSound ? "play " : "play-what? "; },
        [](TavloraSwish* /*swish*/) { asked += "close "; },
        [] { asked += "beep "; },
    };
}

// One swish: whether there is a device at its moment, what opening the sound gives if it is
// opened then, and what the swish asks of the sound system.
struct Move {
    bool device;
    int opens;
    std::string asks;
};

struct SwishCase {
    const char* name;
    std::vector<Move> moves;
};

void PrintTo(const SwishCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowsSwish : public ::testing::TestWithParam<SwishCase> {};

TEST_P(WindowsSwish, EachMoveAsksWhatThereIsAtItsMoment) {
    asked.clear();
    {
        Swish swish("sound/swish.wav", testSoundSystem());
        int number = 1;
        for (const Move& move : GetParam().moves) {
            deviceNow = move.device;
            openGives = move.opens;
            asked.clear();
            swish.play();
            EXPECT_EQ(asked, move.asks) << "move " << number;
            ++number;
        }
        asked.clear();
    }
    const bool opened = [] {
        for (const Move& move : GetParam().moves) {
            if (move.asks.find("play ") != std::string::npos) {
                return true;
            }
        }
        return false;
    }();
    EXPECT_EQ(asked, opened ? "close " : "") << "when the game ends";
}

constexpr int kReady = TAVLORA_SWISH_READY;
constexpr int kNoAudio = TAVLORA_SWISH_NO_AUDIO;
constexpr int kUndecodable = TAVLORA_SWISH_UNDECODABLE;

INSTANTIATE_TEST_SUITE_P(
    Moves, WindowsSwish,
    ::testing::Values(
        SwishCase{"a device that comes after the first move is played on",
                  {{false, kReady, "beep "},
                   {false, kReady, "beep "},
                   {true, kReady, "open play "},
                   {true, kReady, "play "}}},
        SwishCase{
            "a device that goes leaves the beep, and plays again when it is back",
            {{true, kReady, "open play "}, {false, kReady, "beep "}, {true, kReady, "play "}}},
        SwishCase{"a sound that cannot play beeps, and is not read again",
                  {{true, kUndecodable, "open beep "},
                   {true, kReady, "beep "},
                   {false, kReady, "beep "}}},
        SwishCase{"a device gone while the sound opens is tried again at the next move",
                  {{true, kNoAudio, "open beep "}, {true, kReady, "open play "}}},
        SwishCase{"no device at any move beeps at every one",
                  {{false, kReady, "beep "}, {false, kReady, "beep "}}}),
    [](const ::testing::TestParamInfo<SwishCase>& info) {
        return "case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace tavlora::windows
