// The finish of a game as the player meets it: which table window opens, if any, the name, the
// place the time goes to and the bytes stored, and File > High Scores around it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game_test_support.h"
#include "solving_moves.h"

namespace tavlora::game {
namespace {

using Events = std::vector<std::string>;
using testing::rowsOfBytes;
using testing::tableOfTimes;
using testing::withEntryAt;

// The finished status is the last event in each finish below that checks the whole list: it is set
// only after any table window has been waited for.
const std::string kFinished(testing::kFinishedStatus);

class Finish : public testing::GameTest {};

TEST_F(Finish, AShuffleThatEndsSolvedFinishesOnTheFirstKeyThatMovesNothing) {
    // On the home board (the empty cell 16) Left and Up are blocked and silent; any other key
    // swishes. Either way the board is found solved.
    struct Case {
        Direction direction;
        Events events;
    };
    // None moves nothing but still swishes, so its list has one event more. No list holds an
    // openTable, since 100 seconds cannot beat the fifth time of 50.
    const Case cases[] = {
        {Direction::Left, {"glides", "stopClock", kFinished}},
        {Direction::Up, {"glides", "stopClock", kFinished}},
        {Direction::None, {"glides", "swish", "stopClock", kFinished}},
    };
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    for (const Case& c : cases) {
        SCOPED_TRACE(wordOf(c.direction));
        game.newGame();
        // New Game leaves the game running on a shuffled board. Sending the tiles home behind its
        // back gives a running game whose board is already solved, which only the next key press
        // can discover.
        game.board().resetHome();
        GameSeam::setGametime(game, 100);  // no place for it
        // Drops what New Game itself reported, so that the comparison sees the one key press
        // alone.
        frontEnd.clear();
        game.keyPressed(c.direction);
        EXPECT_EQ(frontEnd.events, c.events);
        EXPECT_EQ(game.state(), Game::State::Finished);
        EXPECT_EQ(game.gametime(), 0);
    }
    EXPECT_EQ(stored(), before);
}

TEST_F(Finish, ATimeThatDoesNotBeatTheFifthOpensNoWindow) {
    struct Case {
        std::array<int, 5> table;
        std::int32_t time;
    };
    // The comparison with the fifth time is strict: 49 would beat 50, and 50 does not. It also
    // decides before a time of 0 is looked at: 0 against a fifth of 0 opens nothing, while 0
    // against a fifth of 50 opens the table to be shown only.
    const Case cases[] = {
        {{10, 20, 30, 40, 50}, 50},  // a tie keeps the earlier holder
        {{10, 20, 30, 40, 50}, 51},
        {{10, 20, 30, 40, 50}, 3600},
        {{0, 0, 0, 0, 0}, 0},  // no time beats a fifth of 0 seconds, not even 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const std::string before = storeTimes(c.table);
        finishIn(c.time);
        EXPECT_EQ(frontEnd.events, afterTheSolvingMove({kFinished}));
        // The time is used up even when it wins no place, so it cannot be ranked again later.
        EXPECT_EQ(game.gametime(), 0);
        EXPECT_EQ(game.state(), Game::State::Finished);
        EXPECT_FALSE(game.clockRunning());
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(Finish, AQualifyingTimeGoesInBelowEveryTimeAsGoodAsIt) {
    struct Case {
        std::int32_t time;
        int place;
    };
    // The place is one more than the number of stored times less than or equal to the new one. For
    // 30 these are 10, 20 and 30, so it goes in fourth; for 49 they are the first four, so it goes
    // in fifth.
    const Case cases[] = {
        // A tie goes below the time it ties with: 10 below the first, 30 below the third.
        {1, 1}, {9, 1}, {10, 2}, {29, 3}, {30, 4}, {40, 5}, {49, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        const std::string before = storeTimes({10, 20, 30, 40, 50});
        frontEnd.names = {"newcomer"};
        finishIn(c.time);
        // The order matters to the player: the window is already open with the old table when the
        // name is asked for, then its rows are replaced, and the wait for closing comes last.
        EXPECT_EQ(frontEnd.events,
                  afterTheSolvingMove({"openTable:Entry", "askName", "rows", "wait", kFinished}));
        const std::string after = withEntryAt(before, c.place, "newcomer", c.time);
        EXPECT_EQ(stored(), after);
        ASSERT_EQ(frontEnd.tables.size(), 2U);
        EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(before)) << "the table as stored, while typing";
        EXPECT_EQ(frontEnd.tables[1], rowsOfBytes(after)) << "and with the entry in it";
        EXPECT_EQ(game.gametime(), 0);
    }
}

TEST_F(Finish, TheNameIsStoredInItsTwentyBytes) {
    struct Case {
        const char* what;
        std::deque<std::string> answers;  // none: the prompt is cancelled
        std::string bytes;
        std::string shown;
    };
    // A name is cut or padded with blanks to exactly 20 bytes, and the padding is taken off again
    // for showing. The 26 letters stop at t. The accented name is 10 bytes of UTF-8 but is stored
    // as one byte a character: 7 bytes and 13 blanks.
    const Case cases[] = {
        {"cancelled", {}, std::string(20, ' '), ""},
        {"as offered", {"anonymous"}, "anonymous           ", "anonymous"},
        {"too long",
         {"abcdefghijklmnopqrstuvwxyz"},
         "abcdefghijklmnopqrst",
         "abcdefghijklmnopqrst"},
        {"twenty", {"abcdefghijklmnopqrst"}, "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"accents",
         {"Zo\u00EB \u00C6r\u00F8"},
         "Zo\xEB \xC6r\xF8             ",
         "Zo\u00EB \u00C6r\u00F8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeTimes({10, 20, 30, 40, 50});
        frontEnd.names = c.answers;
        finishIn(3);
        // A time of 3 beats the first time of 10, so the entry is the first row and starts at byte
        // 0: 20 bytes of name, then 25 of time.
        EXPECT_EQ(stored().substr(0, 20), c.bytes);
        EXPECT_EQ(stored().substr(20, 25), scores::fixedWidth("3 sec", 25));
        ASSERT_EQ(frontEnd.tables.size(), 2U);
        EXPECT_EQ(frontEnd.tables[1][0].name, c.shown);
    }
}

// A time of 0 does beat the fifth time of 50, so the window opens, but 0 is never entered. The
// name waiting in the front end would reach the stored bytes if the prompt were made.
TEST_F(Finish, AGameOfNoSecondsOnlyShowsTheTable) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    frontEnd.names = {"instant"};
    finishIn(0);
    EXPECT_EQ(frontEnd.events, afterTheSolvingMove({"openTable:ShowOnly", "wait", kFinished}));
    ASSERT_EQ(frontEnd.tables.size(), 1U);
    EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(before));
    EXPECT_EQ(stored(), before);
}

TEST_F(Finish, AWholeGamePlayedByItsKeysEndsInTheTable) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    frontEnd.names = {"player"};
    game.newGame();
    // 42 ticks make a time of 42 seconds, which lies between the fourth time of 40 and the fifth
    // of 50.
    for (int second = 0; second < 42; ++second) {
        game.tick();
    }
    // The moves that undo the shuffle, pressed until the board is solved: the shuffle may have
    // passed the home board on its way, and the game ends the first time it is there again.
    const std::vector<std::string> moves = testing::solvingMoves(1);
    std::size_t pressed = 0;
    // The bound on pressed ends the loop even if the board is never solved; the assertion on the
    // state then fails instead of the test reading past the moves.
    while (game.state() == Game::State::Running && pressed < moves.size()) {
        // Cleared before each key, so that after the loop only the events of the solving key are
        // left.
        frontEnd.clear();
        const std::string& move = moves[pressed++];
        game.keyPressed(move == "left"    ? Direction::Left
                        : move == "up"    ? Direction::Up
                        : move == "right" ? Direction::Right
                                          : Direction::Down);
    }
    ASSERT_EQ(game.state(), Game::State::Finished);
    EXPECT_TRUE(game.board().checkFinished());
    // Guards the iterator arithmetic below, which skips the three events the solving move makes
    // before the clock is stopped.
    ASSERT_GE(frontEnd.events.size(), 4U);
    EXPECT_EQ(Events(frontEnd.events.begin() + 3, frontEnd.events.end()),
              Events({"stopClock", "openTable:Entry", "askName", "rows", "wait", kFinished}));
    EXPECT_EQ(stored(), withEntryAt(before, 5, "player", 42));
}

class HighScores : public testing::GameTest {};

TEST_F(HighScores, WhileAGameRunsTheTableIsOnlyShown) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    frontEnd.names = {"nobody asked"};
    game.newGame();
    // 12 seconds would earn second place if the table were ranked now. The time, the clock and the
    // stored bytes must all come through unchanged.
    GameSeam::setGametime(game, 12);
    frontEnd.clear();
    game.showHighScores();
    EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));
    ASSERT_EQ(frontEnd.tables.size(), 1U);
    EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(before));
    EXPECT_EQ(game.gametime(), 12);
    EXPECT_TRUE(game.clockRunning());
    EXPECT_EQ(stored(), before);
}

TEST_F(HighScores, BeforeTheFirstGameAndAfterAnEntryTheTableIsOnlyShown) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    game.showHighScores();
    EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));

    frontEnd.names = {"once"};
    finishIn(5);
    const std::string after = stored();
    ASSERT_EQ(after, withEntryAt(before, 1, "once", 5));
    frontEnd.clear();
    // A second answer stands ready, so a repeated prompt would show up as another entry. None is
    // made, because the finish has set the game's time back to 0.
    frontEnd.names = {"twice"};
    game.showHighScores();
    EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));
    ASSERT_EQ(frontEnd.tables.size(), 1U);
    EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(after));
    EXPECT_EQ(stored(), after);
}

TEST_F(HighScores, ShowsStoredTimesThatWouldNotConvert) {
    // Only a ranking reads the times: the table alone shows them as they are.
    std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
    // Rows are 90 bytes apart and the time follows the 20 bytes of name, so the fifth row's time
    // starts at byte 380. The two blanks before "sec" are what keeps it from converting.
    bytes.replace(4 * 90 + 20, 25, scores::fixedWidth("7  sec", 25));
    store(bytes);
    game.showHighScores();
    EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));
    ASSERT_EQ(frontEnd.tables.size(), 1U);
    // The time is shown with its padding to 25 characters, unlike a name, which loses its trailing
    // blanks.
    EXPECT_EQ(frontEnd.tables[0][4].time, scores::fixedWidth("7  sec", 25));
}

class Help : public testing::GameTest {};

TEST_F(Help, ShowsTheOverview) {
    game.showOverview();
    ASSERT_EQ(frontEnd.events.size(), 1U);
    // Finding the text at position 0 makes this a test of how the help begins; the rest of its
    // wording is left free.
    EXPECT_EQ(frontEnd.events[0].rfind("help:The whole point to this game is", 0), 0U)
        << frontEnd.events[0];
    // Reading the help does not start a game.
    EXPECT_EQ(game.state(), Game::State::NoGame);
}

}  // namespace
}  // namespace tavlora::game
