// Two copies of the game inserting into one table at the same time, while a third reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "scores/high_score_file.h"
#include "temp_folder.h"
#include "timetext/time_text.h"

namespace tavlora::scores {
namespace {

// Short runs, started together and repeated: the two copies reach their best times, the ones
// that must end up in the table, at nearly the same moment.
constexpr int kInsertsPerCopy = 40;
constexpr int kRounds = 50;

// A copy of the game inserting its times, run through the system's command shell on a thread of
// its own; done is set once it has ended, ok when it ended well.
struct Inserter {
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
    std::thread thread;

    Inserter(const std::string& folder, int copy, const std::string& log) {
        std::string command = std::string("\"") + TAVLORA_INSERTER + "\" \"" + folder + "\" " +
                              std::to_string(copy) + " " + std::to_string(kInsertsPerCopy) +
                              " > \"" + log + "\"";
#ifdef _WIN32
        // The command shell drops the first and the last quote of a line that starts with one.
        command = "\"" + command + "\"";
#endif
        thread = std::thread([this, command] {
            ok = std::system(command.c_str()) == 0;
            done = true;
        });
    }
    Inserter(const Inserter&) = delete;
    Inserter& operator=(const Inserter&) = delete;
    ~Inserter() {
        thread.join();
    }
};

std::vector<std::int32_t> timesOf(const HighScoreTable& table) {
    std::vector<std::int32_t> times;
    for (const HighScoreRecord& record : table) {
        const timetext::TimeTextCount count = timetext::formatTimeIntoSeconds(record.score());
        EXPECT_TRUE(count.ok()) << count.message();
        times.push_back(count.value());
    }
    return times;
}

// Five different entries in order: a half-done insertion would show one twice.
void expectAWholeTable(const HighScoreTable& table) {
    const std::vector<std::int32_t> times = timesOf(table);
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    std::set<std::string> entries;
    for (const HighScoreRecord& record : table) {
        entries.insert(record.name() + record.score());
    }
    EXPECT_EQ(entries.size(), table.size()) << "an entry shows twice";
}

// The five best of everything there ever was: the shipped times and all the new ones, each new
// one under the name of the copy that inserted it.
void expectTheFiveBest(const HighScoreFile& file, const std::vector<std::int32_t>& shipped) {
    std::vector<std::int32_t> all = shipped;
    for (int t = 1; t <= 2 * kInsertsPerCopy; ++t) {
        all.push_back(t);
    }
    std::sort(all.begin(), all.end());
    const HighScoreTable table = file.readAll();
    EXPECT_EQ(timesOf(table), std::vector<std::int32_t>(all.begin(), all.begin() + 5));
    for (const HighScoreRecord& record : table) {
        const std::int32_t time = timetext::formatTimeIntoSeconds(record.score()).value();
        EXPECT_EQ(
            record.name(),
            fixedWidth("copy" + std::to_string((time - 1) % 2) + " " + std::to_string(time), 20));
    }
}

void raceOnce() {
    const testing::TempFolder folder;
    const HighScoreFile file(folder.path());
    ASSERT_TRUE(file.ensureTable());  // the shipped table: 60 to 300 seconds
    const std::vector<std::int32_t> shipped = timesOf(file.readAll());

    const std::string folderPath = folder.path().string();
    const std::string logs = (folder.path() / "copy").string();
    {
        Inserter first(folderPath, 0, logs + "0.log");
        Inserter second(folderPath, 1, logs + "1.log");
        testing::writeBytes(folder.path() / "go", "");

        // Meanwhile a reader, as a third copy showing the table, always sees a whole table: five
        // different entries in order (a half-done insertion would show one twice).
        int reads = 0;
        while (!(first.done && second.done)) {
            try {
                expectAWholeTable(file.readAll());
                ++reads;
                // A breath between reads, as a player's would be: a reader that never lets go
                // of its shared lock starves the writers (Windows locks are not fair).
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            } catch (const HighScoreFileError& error) {
                ADD_FAILURE() << error.what();
            }
        }
        EXPECT_TRUE(first.ok && second.ok);
        EXPECT_GT(reads, 0);
    }

    expectTheFiveBest(file, shipped);
    for (const int copy : {0, 1}) {
        const std::string log =
            testing::readBytes(folder.path() / ("copy" + std::to_string(copy) + ".log"));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), kInsertsPerCopy);
    }
}

TEST(TwoCopies, EveryEntryThatShouldSurviveDoesAndTheTableStaysOrdered) {
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        raceOnce();
    }
}

}  // namespace
}  // namespace tavlora::scores
