// Two copies of the game inserting into one table at the same time, while a third reads it.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "scores/high_score_file.h"
#include "temp_folder.h"
#include "timetext/time_text.h"

extern char** environ;

namespace tavlora::scores {
namespace {

// Short runs, started together and repeated: the two copies reach their best times, the ones
// that must end up in the table, at nearly the same moment.
constexpr int kInsertsPerCopy = 40;
constexpr int kRounds = 50;

pid_t startInserter(const std::string& folder, int copy, const std::string& log) {
    const std::string command = std::string(TAVLORA_INSERTER) + " '" + folder + "' " +
                                std::to_string(copy) + " " + std::to_string(kInsertsPerCopy) +
                                " > '" + log + "'";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        return -1;
    }
    return pid;
}

std::vector<std::int32_t> timesOf(const HighScoreTable& table) {
    std::vector<std::int32_t> times;
    for (const HighScoreRecord& record : table) {
        const timetext::TimeTextCount count = timetext::formatTimeIntoSeconds(record.score());
        EXPECT_TRUE(count.ok()) << count.message;
        times.push_back(count.seconds);
    }
    return times;
}

void raceOnce() {
    const testing::TempFolder folder;
    const HighScoreFile file(folder.path());
    ASSERT_TRUE(file.ensureTable());  // the shipped table: 60 to 300 seconds
    const std::vector<std::int32_t> shipped = timesOf(file.readAll());

    const std::string folderPath = folder.path().string();
    const pid_t first = startInserter(folderPath, 0, folderPath + "/copy0.log");
    const pid_t second = startInserter(folderPath, 1, folderPath + "/copy1.log");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    testing::writeBytes(folder.path() / "go", "");

    // Meanwhile a reader, as a third copy showing the table, always sees it in order.
    int reads = 0;
    int running = 2;
    while (running > 0) {
        try {
            const std::vector<std::int32_t> times = timesOf(file.readAll());
            EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
            ++reads;
        } catch (const HighScoreFileError& error) {
            ADD_FAILURE() << error.what();
        }
        int status = 0;
        for (const pid_t pid : {first, second}) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                --running;
            }
        }
    }

    // The five best of everything there ever was: the shipped times and all the new ones.
    std::vector<std::int32_t> all = shipped;
    for (int t = 1; t <= 2 * kInsertsPerCopy; ++t) {
        all.push_back(t);
    }
    std::sort(all.begin(), all.end());
    const HighScoreTable table = file.readAll();
    EXPECT_EQ(timesOf(table), std::vector<std::int32_t>(all.begin(), all.begin() + 5));
    for (const HighScoreRecord& record : table) {
        const std::int32_t time = timetext::formatTimeIntoSeconds(record.score()).seconds;
        EXPECT_EQ(
            record.name(),
            fixedWidth("copy" + std::to_string((time - 1) % 2) + " " + std::to_string(time), 20));
    }
    for (const int copy : {0, 1}) {
        const std::string log =
            testing::readBytes(folder.path() / ("copy" + std::to_string(copy) + ".log"));
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), kInsertsPerCopy);
    }
    EXPECT_GT(reads, 0);
}

TEST(TwoCopies, EveryEntryThatShouldSurviveDoesAndTheTableStaysOrdered) {
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        raceOnce();
    }
}

}  // namespace
}  // namespace tavlora::scores
