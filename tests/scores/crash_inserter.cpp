// crash_inserter FOLDER insert SECONDS NAME: one copy of the game finishing one game in SECONDS:
// a ranked insertion into FOLDER's table. Just before it, the program stops itself (SIGSTOP),
// so that a tracer knows where the insertion begins; it ends at once after it, with nothing
// more to do that a tracer would see. Exit status 0 when the entry was written.
// crash_inserter FOLDER read: one copy of the game showing the table, as the next access after
// a crash: exit status 0 when it was read. With "traced-read" in place of "read" it stops
// itself before the read as well, for a tracer to see what the read costs.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scores/high_score_file.h"
#include "timetext/time_text.h"

int main(int argc, char* argv[]) {
    using namespace tavlora;
    const std::string mode = argc >= 3 ? argv[2] : "";
    const bool reading = mode == "read" || mode == "traced-read";
    if (!((mode == "insert" && argc == 5) || (reading && argc == 3))) {
        std::fprintf(stderr,
                     "usage: crash_inserter FOLDER insert SECONDS NAME | FOLDER [traced-]read\n");
        return 2;
    }
    const scores::HighScoreFile file(argv[1]);
    try {
        if (reading) {
            if (mode == "traced-read") {
                std::raise(SIGSTOP);
            }
            (void)file.readAll();
            ::_exit(0);
        }
        const int seconds = std::atoi(argv[3]);
        scores::HighScoreRecord entry;
        entry.setName(argv[4]);
        entry.setScore(timetext::formatSecondsIntoTime(seconds));
        std::raise(SIGSTOP);
        const scores::InsertOutcome outcome = file.insertRanked(seconds, entry);
        // No return through exit: its clean-up is nothing a tracer should count.
        ::_exit(outcome.failure() == scores::InsertFailure::None ? 0 : 1);
    } catch (const scores::HighScoreFileError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
