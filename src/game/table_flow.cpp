// The finish's and File > High Scores' dealings with the table file: which window, whether a
// time qualifies, the checks before the name, the prompt, the ranked insertion, every message.

#include <optional>
#include <utility>

#include "game/game.h"
#include "game/texts.h"
#include "scores/ranking.h"
#include "scores/whole_table.h"
#include "timetext/time_text.h"

namespace tavlora::game {

namespace {

// A message with more of the player's words (what became of the time, what to choose), put
// before the details for a developer that may end the message.
std::string told(std::string_view message, std::string_view more) {
    const std::size_t details = message.find(texts::kDetails);
    std::string text(message.substr(0, details));
    text += more;
    if (details != std::string_view::npos) {
        text += message.substr(details);
    }
    return text;
}

}  // namespace

TableRows rowsOf(const scores::HighScoreTable& table) {
    TableRows rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A name without the blanks that fill its field, so that a name selected or copied from
        // its box is the name alone; the file keeps its bytes.
        std::string name = table[i].nameAsUtf8();
        name.erase(name.find_last_not_of(' ') + 1);
        rows[i] = {std::move(name), table[i].scoreAsUtf8()};
    }
    return rows;
}

scores::HighScoreFile Game::highScoreFile() const {
    scores::HighScoreFile file(table_.folder, table_.freshTable);
    if (table_.perPlayer) {
        file.keepPrivate();
    }
    // The table file's own patience, the wait spent keeping the front end alive.
    scores::LockPatience patience;
    patience.pause = [this](std::chrono::milliseconds pause) {
        frontEnd_.pauseKeepingAlive(pause);
    };
    file.setLockPatience(std::move(patience));
    file.setNotices([this](const std::string& notice) { tellOnce(notice); });
    if (!table_.notice.empty()) {
        tellOnce(table_.notice);
    }
    return file;
}

void Game::tellOnce(const std::string& notice) const {
    if (told_.insert(notice).second) {
        frontEnd_.tellProblem(notice);
    }
}

bool Game::access(const std::function<void()>& step, bool offerRetry, std::string_view after) {
    using Step = scores::HighScoreFileError::Step;
    for (;;) {
        try {
            step();
            return true;
        } catch (const scores::HighScoreFileError& error) {
            const std::string_view text = error.what();
            if (error.step() != Step::Busy || !offerRetry) {
                frontEnd_.tellProblem(told(text, after));
                return false;
            }
            if (!frontEnd_.askRetry(told(text, texts::kRetryOrCancel))) {
                return false;
            }
        }
    }
}

bool Game::qualifiesForTheTable() {
    const scores::HighScoreFile file = highScoreFile();
    scores::HighScoreRecord fifth;
    if (!access(
            [&] {
                (void)file.ensureTable();  // a missing or empty table is made anew
                fifth = file.readRecord(5);
            },
            true, texts::kNotRecorded)) {
        return false;
    }
    const timetext::TimeTextCount fifthTime = scores::storedTimeOf(fifth, 5, file.path());
    if (!fifthTime.ok()) {
        frontEnd_.tellProblem(told(fifthTime.message(), texts::kNotRecorded));
        return false;
    }
    return scores::beatsStoredTime(gametime_, fifthTime.value());
}

void Game::showHighScores() {
    // The table alone while a game runs or when there is no time to enter (no game solved yet,
    // or its entry already made); otherwise the game just solved beat the fifth time and makes
    // its entry.
    if (clockRunning() || gametime_ == 0) {
        showTableAlone();
        return;
    }
    recordEntry(gametime_);
    // Whatever became of the entry, it was this game's only chance: later showings list only.
    gametime_ = 0;
}

void Game::showTableAlone() {
    // The window opens once the table is read: a table that cannot be read is told instead.
    const std::optional<scores::HighScoreTable> table = readTable(highScoreFile(), false);
    if (!table) {
        return;
    }
    frontEnd_.showTable(rowsOf(*table), {});
}

void Game::recordEntry(std::int32_t time) {
    const scores::HighScoreFile file = highScoreFile();
    // The table as it stands, on show while the name is asked. A table that cannot be read (or
    // that another program holds, and the player cancels) is told, and no window opens.
    const std::optional<scores::HighScoreTable> table = readTable(file, true, texts::kNotRecorded);
    if (!table) {
        return;
    }
    frontEnd_.showTable(rowsOf(*table), [&](TableView& view) {
        // Before the name is asked, what the insertion will need: every stored time that the
        // ranking reads, and a file that opens for writing. The insertion checks all of it again
        // under the lock.
        const scores::Ranking ranking = scores::rankNewTime(time, *table, file.path());
        if (!ranking.ok()) {
            frontEnd_.tellProblem(told(ranking.message(), texts::kNotRecorded));
        } else if (ranking.value() > scores::kRecordCount) {
            frontEnd_.tellProblem(told(texts::kNoLongerQualifies, texts::kNotRecorded));
        } else if (access([&] { file.checkWritable(); }, true, texts::kNotRecorded)) {
            scores::HighScoreRecord entry;
            entry.setNameFromUtf8(frontEnd_.askName());
            entry.setScore(timetext::formatSecondsIntoTime(time));
            // Ranked and written under the file's lock against the table as stored at that moment,
            // so that another copy of the game finishing at the same time cannot lose this entry or
            // its own. The entry is kept while another program holds the table: Retry tries again;
            // after Cancel the table stays on show as it was read.
            std::optional<scores::InsertOutcome> outcome;
            if (access([&] { outcome = file.insertRanked(time, entry); }, true,
                       texts::kNotRecorded)) {
                switch (outcome->failure()) {
                    case scores::InsertFailure::None:
                        showTableAgain(view, file);
                        break;
                    case scores::InsertFailure::StoredTimeBad:
                        frontEnd_.tellProblem(told(outcome->message(), texts::kNotRecorded));
                        break;
                    case scores::InsertFailure::NoLongerQualifies:
                        frontEnd_.tellProblem(
                            told(texts::kChangedWhileTyping, texts::kNotRecorded));
                        showTableAgain(view, file);
                        break;
                }
            }
        }
    });
}

std::optional<std::string> Game::tableToSave() {
    const scores::HighScoreFile file = highScoreFile();
    std::optional<std::string> bytes;
    (void)access(
        [&] {
            (void)file.ensureTable();
            bytes = file.wholeBytes();
        },
        false);
    return bytes;
}

std::optional<TableRows> Game::loadTable(std::string_view fileName, std::uint64_t size,
                                         std::string_view bytes) {
    if (const std::optional<std::string> why = scores::whyNotAWholeTable(bytes, size)) {
        frontEnd_.tellProblem(texts::notATable(fileName, *why));
        return std::nullopt;
    }
    const scores::HighScoreFile file = highScoreFile();
    std::optional<TableRows> rows;
    (void)access(
        [&] {
            file.replaceWhole(bytes);
            rows = rowsOf(file.readAll());
        },
        false);
    return rows;
}

void Game::showTableAgain(TableView& view, const scores::HighScoreFile& file) {
    if (const std::optional<scores::HighScoreTable> table = readTable(file, false)) {
        view.showRows(rowsOf(*table));
    }
}

std::optional<scores::HighScoreTable> Game::readTable(const scores::HighScoreFile& file,
                                                      bool offerRetry, std::string_view after) {
    std::optional<scores::HighScoreTable> table;
    (void)access(
        [&] {
            (void)file.ensureTable();  // a missing or empty table is made anew and shown
            table = file.readAll();
        },
        offerRetry, after);
    return table;
}

}  // namespace tavlora::game
