// high_score_inserter FOLDER COPY COUNT: one copy of the game finishing COUNT games in a row
// as fast as it can: each a ranked insertion of a time into FOLDER's table. Copy c uses the
// times c + 1, c + 3, c + 5, ... (so two copies never tie), best last so that nearly every
// one qualifies and is written, names each entry "copy<c> <time>" and prints one line per
// insertion: the time and where it went (0 when it no longer qualified). It starts once the
// file FOLDER/go exists, so that the copies run side by side.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "scores/high_score_file.h"
#include "timetext/time_text.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: high_score_inserter FOLDER COPY COUNT\n");
        return 2;
    }
    const tavlora::scores::HighScoreFile file(argv[1]);
    const int copy = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    std::vector<int> times;
    for (int i = 0; i < count; ++i) {
        times.push_back(copy + 1 + 2 * i);
    }
    std::reverse(times.begin(), times.end());
    while (!std::filesystem::exists(std::filesystem::path(argv[1]) / "go")) {
        std::this_thread::yield();
    }
    for (const int time : times) {
        tavlora::scores::HighScoreRecord entry;
        entry.setName("copy" + std::to_string(copy) + " " + std::to_string(time));
        entry.setScore(tavlora::timetext::formatSecondsIntoTime(time));
        try {
            const auto outcome = file.insertRanked(time, entry);
            const int place =
                outcome.failure() == tavlora::scores::InsertFailure::None ? outcome.value() : 0;
            std::printf("%d %d\n", time, place);
        } catch (const tavlora::scores::HighScoreFileError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    return 0;
}
