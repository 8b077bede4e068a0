// The table file as the finish and File > High Scores meet it when it is not as it should be:
// missing, damaged, holding a time that does not convert, changed by another copy of the game,
// locked by another program, or closed to writing. What the player is told, which window opens
// with which rows, and that no byte is written that should not be.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/texts.h"
#include "game_test_support.h"

#ifndef _WIN32
#include <cstdio>
#include <iostream>

#include "as_unprivileged.h"
#include "other_program.h"
#endif

namespace tavlora::game {
namespace {

using Events = std::vector<std::string>;
using testing::rowsOfBytes;
using testing::tableOfTimes;
using testing::withEntryAt;

const std::string kFinished(testing::kFinishedStatus);

std::string problem(std::string_view text) {
    return "problem:" + std::string(text);
}

std::string joined(std::string_view text, std::string_view more) {
    return std::string(text) + std::string(more);
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What the player can do about a damaged time.
constexpr std::string_view kAdvice =
    " To record times in it again, put that time right, or remove the file and the game makes a "
    "fresh table.";

class TableFlow : public testing::GameTest {
protected:
    // What the player is told of a stored time that is no time: the table, the place and the
    // time as the window shows it, that the time was not recorded, then the details.
    [[nodiscard]] std::string damagedTimeTold(int place, std::string_view time) const {
        return "problem:The high-score table " + datText() + " is damaged: the time in place " +
               std::to_string(place) + ", \"" + std::string(time) +
               "\", is not a time the game can read. Nothing was written to it." +
               std::string(kAdvice) + std::string(texts::kNotRecorded) + "\n\nDetails: " +
               timetext::formatTimeIntoSeconds(scores::fixedWidth(time, 25)).message();
    }

    // The problem message at events[at], checked to name the table and to end as given, then
    // put in the log as "problem:" alone so that the rest of the log compares as a whole.
    void expectProblemNamingTheTable(std::size_t at, std::string_view ending) {
        ASSERT_LT(at, frontEnd.events.size());
        std::string& event = frontEnd.events[at];
        ASSERT_TRUE(startsWith(event, "problem:")) << event;
        EXPECT_NE(event.find(datText()), std::string::npos) << event;
        EXPECT_TRUE(endsWith(event, ending)) << event;
        if (!ending.empty()) {
            EXPECT_FALSE(endsWith(event.substr(0, event.size() - ending.size()), ending))
                << "said once: " << event;
        }
        event = "problem:";
    }
};

// Ways the table can be there and yet be no table of five records.
struct BrokenTable {
    const char* what;
    std::function<void(const std::filesystem::path& dat)> make;
};

std::vector<BrokenTable> brokenTables() {
    const auto bytes = [](std::string text) {
        return [text](const std::filesystem::path& dat) { testing::writeBytes(dat, text); };
    };
    return {
        {"one byte", bytes("x")},
        {"four records and a bit", bytes(tableOfTimes({10, 20, 30, 40, 50}).substr(0, 404))},
        {"a folder in place of the file",
         [](const std::filesystem::path& dat) { std::filesystem::create_directories(dat); }},
        {"a file in place of its folder",
         [](const std::filesystem::path& dat) {
             testing::writeBytes(dat.parent_path(), "not a folder");
         }},
    };
}

TEST_F(TableFlow, ABrokenTableIsToldOpensNoWindowAndIsLeftAsItIs) {
    for (const BrokenTable& broken : brokenTables()) {
        SCOPED_TRACE(broken.what);
        std::filesystem::remove_all(folder.path() / "highscores");
        broken.make(dat());
        const bool aFile = std::filesystem::is_regular_file(dat());
        const std::string before = aFile ? stored() : std::string();

        frontEnd.names = {"unasked"};
        finishIn(5);
        expectProblemNamingTheTable(4, texts::kNotRecorded);
        EXPECT_EQ(frontEnd.events, afterTheSolvingMove({"problem:", kFinished}));
        EXPECT_TRUE(frontEnd.tables.empty());
        EXPECT_EQ(game.gametime(), 0);

        // Through the menu nothing was to be recorded: the message says what failed, no more.
        frontEnd.clear();
        game.showHighScores();
        ASSERT_FALSE(frontEnd.events.empty());
        EXPECT_FALSE(endsWith(frontEnd.events[0], texts::kNotRecorded)) << frontEnd.events[0];
        expectProblemNamingTheTable(0, "");
        EXPECT_EQ(frontEnd.events, Events({"problem:"}));

        EXPECT_EQ(std::filesystem::is_regular_file(dat()), aFile);
        if (aFile) {
            EXPECT_EQ(stored(), before);
        }
    }
}

TEST_F(TableFlow, AMissingOrEmptyTableIsMadeAnewFromTheSeedAndShown) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no folder", [] {}},
        {"the folder alone", [this] { std::filesystem::create_directories(dat().parent_path()); }},
        {"an empty file", [this] { store(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.path() / "highscores");
        c.make();
        frontEnd.clear();
        game.showHighScores();
        EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));
        ASSERT_EQ(frontEnd.tables.size(), 1U);
        EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(seed));
        EXPECT_EQ(stored(), seed);

        // And at the finish of a game that beats the seed's fifth time.
        std::filesystem::remove_all(folder.path() / "highscores");
        c.make();
        frontEnd.names = {"first ever"};
        finishIn(200);
        EXPECT_EQ(frontEnd.events,
                  afterTheSolvingMove({"openTable:Entry", "askName", "rows", "wait", kFinished}));
        ASSERT_EQ(frontEnd.tables.size(), 2U);
        EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(seed));
        EXPECT_EQ(stored(), withEntryAt(seed, 4, "first ever", 200));
    }
}

TEST_F(TableFlow, AFifthTimeThatDoesNotConvertIsToldAndNothingIsWritten) {
    for (const char* bad : {"7  sec", "600000 hrs", "sec", "min sec"}) {
        SCOPED_TRACE(bad);
        std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
        bytes.replace(4 * 90 + 20, 25, scores::fixedWidth(bad, 25));
        store(bytes);
        frontEnd.names = {"unasked"};
        finishIn(5);
        EXPECT_EQ(frontEnd.events, afterTheSolvingMove({damagedTimeTold(5, bad), kFinished}));
        EXPECT_EQ(stored(), bytes);
        EXPECT_EQ(game.gametime(), 0);
    }
}

TEST_F(TableFlow, TheDamagedTableIsToldInThePlayersWordsWithTheDetailsLast) {
    std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
    bytes.replace(4 * 90 + 20, 25, scores::fixedWidth("600000 hrs", 25));
    store(bytes);
    finishIn(5);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove(
                  {"problem:The high-score table " + datText() +
                       " is damaged: the time in place 5, \"600000 hrs\", is not a time the game "
                       "can read. Nothing was written to it." +
                       std::string(kAdvice) +
                       "\n\nYour time was not recorded.\n\nDetails: the time \"600000 hrs\": "
                       "\"600000\" hrs is more time than the game can count",
                   kFinished}));
}

TEST_F(TableFlow, AStoredTimeTheRankingMeetsThatDoesNotConvertIsToldBeforeTheName) {
    // Record 3 holds no time. The ranking reads from record 5 up to the entry's place, and
    // meets it only when the new time beats record 4.
    std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
    bytes.replace(2 * 90 + 20, 25, scores::fixedWidth("7  sec", 25));
    for (const std::int32_t time : {25, 5}) {
        SCOPED_TRACE(time);
        store(bytes);
        frontEnd.names = {"unasked"};
        finishIn(time);
        EXPECT_EQ(frontEnd.events,
                  afterTheSolvingMove(
                      {"openTable:Entry", damagedTimeTold(3, "7  sec"), "wait", kFinished}));
        ASSERT_EQ(frontEnd.tables.size(), 1U);
        EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(bytes));
        EXPECT_EQ(stored(), bytes);
    }

    // A time that only beats record 5 goes in without meeting it.
    store(bytes);
    frontEnd.names = {"fourth and fifth"};
    finishIn(45);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove({"openTable:Entry", "askName", "rows", "wait", kFinished}));
    EXPECT_EQ(stored(), withEntryAt(bytes, 5, "fourth and fifth", 45));
}

TEST_F(TableFlow, ATableThatChangesWhileTheNameIsTypedIsToldAndShownAgain) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    const std::string better = tableOfTimes({1, 2, 3, 4, 5}, "quicker ");
    frontEnd.names = {"slow typist"};
    frontEnd.whileAskingName = [&] { store(better); };  // another copy of the game finished
    finishIn(45);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove({"openTable:Entry", "askName",
                                   problem(joined(texts::kChangedWhileTyping, texts::kNotRecorded)),
                                   "rows", "wait", kFinished}));
    ASSERT_EQ(frontEnd.tables.size(), 2U);
    EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(before));
    EXPECT_EQ(frontEnd.tables[1], rowsOfBytes(better));
    EXPECT_EQ(stored(), better);
    EXPECT_EQ(game.gametime(), 0);
}

TEST_F(TableFlow, ATimeDamagedWhileTheNameIsTypedIsToldAndNothingIsWritten) {
    storeTimes({10, 20, 30, 40, 50});
    std::string damaged = tableOfTimes({10, 20, 30, 40, 50});
    damaged.replace(3 * 90 + 20, 25, scores::fixedWidth("600000 hrs", 25));
    frontEnd.names = {"typist"};
    frontEnd.whileAskingName = [&] { store(damaged); };  // another program wrote record 4
    finishIn(35);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove({"openTable:Entry", "askName", damagedTimeTold(4, "600000 hrs"),
                                   "wait", kFinished}));
    EXPECT_EQ(stored(), damaged);
    EXPECT_EQ(game.gametime(), 0);
}

TEST_F(TableFlow, AChangeWhileTypingThatStillLeavesAPlaceTakesTheNewPlace) {
    storeTimes({10, 20, 30, 40, 50});
    const std::string changed = tableOfTimes({1, 2, 3, 4, 60}, "quicker ");
    frontEnd.names = {"typist"};
    frontEnd.whileAskingName = [&] { store(changed); };
    finishIn(45);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove({"openTable:Entry", "askName", "rows", "wait", kFinished}));
    EXPECT_EQ(stored(), withEntryAt(changed, 5, "typist", 45));
    ASSERT_EQ(frontEnd.tables.size(), 2U);
    EXPECT_EQ(frontEnd.tables[1], rowsOfBytes(stored()));
}

// POSIX only: the other program holding the table is a forked child with its flock, and the
// unprivileged player is "nobody", neither of which Windows has.
#ifndef _WIN32

using testing::LockHolder;

class LockedTable : public TableFlow {
protected:
    [[nodiscard]] std::string lockMessage() const {
        return "Could not lock the high-score file " + datText() +
               ": another program is using the high-score table";
    }
    [[nodiscard]] std::string retry() const {
        return "retry:" + joined(lockMessage(), texts::kRetryOrCancel);
    }
    // Puts a new file of these bytes in the table's place, as another copy of the game that
    // rewrote it whole would: anyone who has the old one open reads on in the old one.
    void replaceTable(const std::string& bytes) const {
        const std::filesystem::path fresh = dat().parent_path() / "replacement";
        testing::writeBytes(fresh, bytes);
        std::filesystem::rename(fresh, dat());
    }
};

TEST_F(LockedTable, AtTheFinishRetryOnceTheOtherProgramIsDoneRecords) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    auto other = std::make_unique<LockHolder>(dat(), true);
    frontEnd.retries = {true};
    frontEnd.whileAskingRetry = [&] { other.reset(); };
    frontEnd.names = {"patient"};
    finishIn(5);
    EXPECT_EQ(frontEnd.events, afterTheSolvingMove({"pause", retry(), "openTable:Entry", "askName",
                                                    "rows", "wait", kFinished}));
    EXPECT_EQ(stored(), withEntryAt(before, 1, "patient", 5));
    ASSERT_EQ(frontEnd.tables.size(), 2U);
    EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(before));
    EXPECT_GT(frontEnd.pauses, 1) << "the wait is spent keeping the window alive";
}

TEST_F(LockedTable, AtTheFinishCancelRecordsNothingAndOpensNoWindow) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    const LockHolder other(dat(), true);
    frontEnd.retries = {true, false};  // Retry while it is still held waits again
    frontEnd.names = {"unasked"};
    finishIn(5);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove({"pause", retry(), "pause", retry(), kFinished}));
    EXPECT_TRUE(frontEnd.tables.empty()) << "the player never sees a table that was not read";
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(game.gametime(), 0);
    EXPECT_EQ(game.state(), Game::State::Finished);
}

TEST_F(LockedTable, HeldWhenTheTableIsReadForTheEntryCancelOpensNoWindow) {
    // The fifth time is read from the table the other program lets go of meanwhile; the whole
    // table is then read from its replacement, which another program holds.
    storeTimes({10, 20, 30, 40, 50});
    const std::string replacement = tableOfTimes({11, 21, 31, 41, 51}, "other ");
    auto first = std::make_unique<LockHolder>(dat(), true);
    std::unique_ptr<LockHolder> second;
    frontEnd.whilePausing = [&] {
        if (first) {
            replaceTable(replacement);
            first.reset();  // before the second is made, which would share its pipes
            second = std::make_unique<LockHolder>(dat(), true);
        }
    };
    frontEnd.names = {"unasked"};
    finishIn(5);
    // The two waits come one after the other: one run of pauses in the log.
    EXPECT_EQ(frontEnd.events, afterTheSolvingMove({"pause", retry(), kFinished}));
    EXPECT_TRUE(frontEnd.tables.empty()) << "the player never sees empty rows";
    EXPECT_EQ(stored(), replacement);
}

TEST_F(LockedTable, ATableThatNoLongerHasAPlaceWhenReadForTheEntryIsToldBeforeTheName) {
    storeTimes({10, 20, 30, 40, 50});
    const std::string better = tableOfTimes({1, 2, 3, 4, 5}, "quicker ");
    auto other = std::make_unique<LockHolder>(dat(), true);
    frontEnd.whilePausing = [&] {
        if (other) {
            replaceTable(better);
            other.reset();
        }
    };
    frontEnd.names = {"unasked"};
    finishIn(45);
    EXPECT_EQ(frontEnd.events,
              afterTheSolvingMove({"pause", "openTable:Entry",
                                   problem(joined(texts::kNoLongerQualifies, texts::kNotRecorded)),
                                   "wait", kFinished}));
    ASSERT_EQ(frontEnd.tables.size(), 1U);
    EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(better));
    EXPECT_EQ(stored(), better);
}

TEST_F(LockedTable, TakenWhileTheNameIsTypedKeepsTheWindowAndTheName) {
    struct Case {
        bool retry;
        Events then;  // after the retry box
    };
    const Case cases[] = {
        {true, {"rows", "wait", kFinished}},
        // The window goes on showing the rows it opened with.
        {false, {"wait", kFinished}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retry ? "Retry" : "Cancel");
        const std::string before = storeTimes({10, 20, 30, 40, 50});
        std::unique_ptr<LockHolder> other;
        frontEnd.whileAskingName = [&] { other = std::make_unique<LockHolder>(dat(), true); };
        frontEnd.whileAskingRetry = [&] { other.reset(); };
        frontEnd.retries = {c.retry};
        frontEnd.names = {"typed once"};
        finishIn(35);
        Events expected{"openTable:Entry", "askName", "pause", retry()};
        expected.insert(expected.end(), c.then.begin(), c.then.end());
        EXPECT_EQ(frontEnd.events, afterTheSolvingMove(expected));
        ASSERT_FALSE(frontEnd.tables.empty());
        EXPECT_EQ(frontEnd.tables[0], rowsOfBytes(before));
        if (c.retry) {
            const std::string after = withEntryAt(before, 4, "typed once", 35);
            EXPECT_EQ(stored(), after);
            ASSERT_EQ(frontEnd.tables.size(), 2U);
            EXPECT_EQ(frontEnd.tables[1], rowsOfBytes(after));
        } else {
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(frontEnd.tables.size(), 1U);
        }
        frontEnd.whileAskingName = nullptr;
        frontEnd.whileAskingRetry = nullptr;
    }
}

TEST_F(LockedTable, ThroughTheMenuIsToldAfterTheWaitAndOpensNoWindow) {
    storeTimes({10, 20, 30, 40, 50});
    game.newGame();
    GameSeam::setGametime(game, 12);
    frontEnd.clear();
    {
        const LockHolder other(dat(), true);
        game.showHighScores();
    }
    // Showing only: nothing to retry.
    EXPECT_EQ(frontEnd.events, Events({"pause", problem(lockMessage())}));
    EXPECT_GT(frontEnd.pauses, 1);
    EXPECT_EQ(game.gametime(), 12);
    EXPECT_TRUE(game.clockRunning());
}

TEST_F(LockedTable, AnotherReaderHoldsUpOnlyTheInsertion) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    auto reader = std::make_unique<LockHolder>(dat(), false);
    game.showHighScores();
    EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));

    frontEnd.names = {"beside a reader"};
    frontEnd.retries = {true};
    frontEnd.whileAskingRetry = [&] { reader.reset(); };
    finishIn(5);
    EXPECT_EQ(frontEnd.events, afterTheSolvingMove({"openTable:Entry", "askName", "pause", retry(),
                                                    "rows", "wait", kFinished}));
    EXPECT_EQ(stored(), withEntryAt(before, 1, "beside a reader", 5));
}

TEST_F(TableFlow, ATableThePlayerMayNotWriteIsShownAndTheTimeNotRecorded) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    std::filesystem::permissions(folder.path(), static_cast<std::filesystem::perms>(0755));
    std::filesystem::permissions(dat().parent_path(), static_cast<std::filesystem::perms>(0755));
    std::filesystem::permissions(dat(), static_cast<std::filesystem::perms>(0444));
    // Played as a player without the rights (root may write anything), in a process of its
    // own: what it saw is written to stderr when it is not as it should be.
    EXPECT_TRUE(testing::asUnprivileged([&] {
        frontEnd.names = {"unasked"};
        finishIn(5);
        std::vector<std::string> events = frontEnd.events;
        bool told = false;
        if (events.size() > 5) {
            const std::string& text = events[5];
            told = startsWith(text, "problem:Could not open the high-score file " + datText()) &&
                   endsWith(text, texts::kNotRecorded);
            events[5] = "problem:";
        }
        const bool ok =
            told &&
            events == afterTheSolvingMove({"openTable:Entry", "problem:", "wait", kFinished}) &&
            frontEnd.tables.size() == 1 && frontEnd.tables[0] == rowsOfBytes(before);
        if (!ok) {
            for (const std::string& event : frontEnd.events) {
                std::cerr << event << '\n';
            }
        }
        return ok;
    }));
    EXPECT_EQ(stored(), before);
}

#endif

}  // namespace
}  // namespace tavlora::game
