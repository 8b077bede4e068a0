// The swish's sequence as every front end plays it, on a sound of the test's own: what is asked
// of the sound at each request and each due play, and when.

#include "game/swish_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlora::game {
namespace {

// A sound that says what it was asked, in order, and finds what the case gives it.
class FakeSound : public SwishOutput {
public:
    SwishReadiness finds = SwishReadiness::Ready;
    bool device = true;
    std::int64_t time = 0;
    std::string asked;
    int playsDue = 0;  // playLater calls not yet played

    SwishReadiness ready() override {
        asked += "ready ";
        return finds;
    }
    bool deviceThere() const override { return device; }
    void playSound() override { asked += "sound "; }
    void beep() override { asked += "beep "; }
    void playLater() override {
        asked += "later ";
        ++playsDue;
    }
    std::int64_t now() const override { return time; }
};

// Plays the due plays, as the event loop does once the handler is done.
void runEventLoop(FakeSound& sound, SwishSequence& swish) {
    for (; sound.playsDue > 0; --sound.playsDue) {
        swish.playDue();
    }
}

TEST(SwishSequence, NothingIsReadiedBeforeTheFirstSwish) {
    FakeSound sound;
    SwishSequence swish(sound);
    EXPECT_EQ(swish.mode(), std::nullopt);
    EXPECT_EQ(sound.asked, "");
    swish.request();
    EXPECT_EQ(sound.asked, "ready later ") << "readied at the request, played from the loop";
    runEventLoop(sound, swish);
    EXPECT_EQ(sound.asked, "ready later sound ");
}

TEST(SwishSequence, NewGamesShuffleIsOneBurstAndOnePlay) {
    FakeSound sound;
    SwishSequence swish(sound);
    for (int i = 0; i < 250; ++i) {
        swish.request();
    }
    EXPECT_EQ(sound.asked, "ready later ");
    runEventLoop(sound, swish);
    EXPECT_EQ(sound.asked, "ready later sound ");
    EXPECT_EQ(swish.requests(), 250);
    sound.asked.clear();
    swish.request();
    runEventLoop(sound, swish);
    EXPECT_EQ(sound.asked, "later sound ") << "the next move is a burst of its own, not readied";
}

// One swish of a case: the moment, whether a device is there and what readying finds then, and
// what the sequence asks of the sound through the swish's play.
struct Move {
    std::int64_t at;
    bool device;
    SwishReadiness finds;
    std::string asks;
};

struct SequenceCase {
    const char* what;
    std::int64_t lookAgain;
    std::vector<Move> moves;
};

constexpr std::int64_t kLook = SwishPolicy::kLookAgainMilliseconds;
constexpr auto kReady = SwishReadiness::Ready;
constexpr auto kNoDevice = SwishReadiness::NoDevice;

TEST(SwishSequence, EachSwishAsksTheSoundWhatThePolicySays) {
    const SequenceCase cases[] = {
        {"a missing sound file beeps, and is not looked for again",
         kLook,
         {{0, true, SwishReadiness::NoSoundFile, "ready later beep "},
          {10 * kLook, true, kReady, "later beep "}}},
        {"no sound player beeps",
         kLook,
         {{0, true, SwishReadiness::NoPlayer, "ready later beep "}}},
        {"a file that is no sound beeps",
         kLook,
         {{0, true, SwishReadiness::NotASound, "ready later beep "}}},
        {"a missing device is looked for again after the wait, not before",
         kLook,
         {{1000, false, kNoDevice, "ready later beep "},
          {1000 + kLook - 1, true, kReady, "later beep "},
          {1000 + kLook, true, kReady, "ready later sound "}}},
        {"a device lost under the sound beeps until it is looked for again",
         kLook,
         {{0, true, kReady, "ready later sound "},
          {100, false, kNoDevice, "later beep "},
          {100 + kLook, true, kReady, "ready later sound "}}},
        {"where a look costs nothing, a missing device is looked for at every swish",
         0,
         {{0, false, kNoDevice, "ready later beep "},
          {0, false, kNoDevice, "ready later beep "},
          {1, true, kReady, "ready later sound "},
          {2, false, kNoDevice, "ready later beep "}}},
    };
    for (const SequenceCase& c : cases) {
        FakeSound sound;
        SwishSequence swish(sound, c.lookAgain);
        int number = 1;
        for (const Move& move : c.moves) {
            sound.time = move.at;
            sound.device = move.device;
            sound.finds = move.finds;
            sound.asked.clear();
            swish.request();
            runEventLoop(sound, swish);
            EXPECT_EQ(sound.asked, move.asks) << c.what << ", move " << number;
            ++number;
        }
    }
}

TEST(SwishSequence, ASoundWhoseDeviceWentIsTheBeep) {
    FakeSound sound;
    SwishSequence swish(sound);
    swish.request();
    runEventLoop(sound, swish);
    EXPECT_EQ(swish.mode(), SwishMode::Sound);
    sound.device = false;
    EXPECT_EQ(swish.mode(), SwishMode::Beep) << "the next swish beeps";
}

}  // namespace
}  // namespace tavlora::game
