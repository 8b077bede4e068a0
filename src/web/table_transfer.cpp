/*
 * Moves the whole high-score table between its stored file and a string of bytes. Both file
 * functions first call ensureTable and readAll, then open the file by itself and hold a lock while
 * they copy. replaceTable writes whatever bytes it gets, so whyNotATable has to pass them first.
 */
#include "web/table_transfer.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "scores/high_score_file_error.h"
#include "scores/windows1252.h"
#include "timetext/time_text.h"
#include "web/web_texts.h"

namespace tavlora::web {

namespace {

using scores::HighScoreFileError;
using scores::RecordFile;

}  // namespace

std::string storedTableBytes(const scores::HighScoreFile& file,
                             const scores::LockPatience& patience) {
    (void)file.ensureTable();
    (void)file.readAll();  // settles a journal, as any read of the table does
    RecordFile table(file.path(), RecordFile::Access::ReadOnly);
    table.lockShared(patience);
    // The size is asked for once the shared lock is held, so a writer that takes the lock cannot
    // change the length between the two calls.
    std::string bytes = table.readUpTo(0, static_cast<std::size_t>(table.facts().size));
    table.close();
    return bytes;
}

std::optional<std::string> whyNotATable(std::string_view bytes) {
    // Longer input passes: bytes past the last slot are not looked at here, and replaceTable
    // writes them along with the rest.
    if (bytes.size() < scores::kRecordCount * scores::kSlotSize) {
        return texts::tooShort(bytes.size());
    }
    for (int place = 1; place <= scores::kRecordCount; ++place) {
        // Place 1 starts at byte 0 and place 3 at 2 * kSlotSize; the length check above keeps
        // every start inside bytes.
        const scores::HighScoreRecord record = scores::HighScoreRecord::fromBytes(
            bytes.substr(static_cast<std::size_t>(place - 1) * scores::kSlotSize,
                         scores::HighScoreRecord::kSize));
        const timetext::TimeTextCount time = timetext::formatTimeIntoSeconds(record.score());
        if (!time.ok()) {
            const std::string& score = record.score();
            // For a score of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // the quoted time is empty.
            return texts::unreadableTime(
                place, scores::windows1252ToUtf8(score.substr(0, score.find_last_not_of(' ') + 1)));
        }
    }
    return std::nullopt;
}

void replaceTable(const scores::HighScoreFile& file, std::string_view bytes,
                  const scores::LockPatience& patience) {
    (void)file.ensureTable();
    (void)file.readAll();  // a journal of the table as it was is settled, not left to the new one
    RecordFile table(file.path(), RecordFile::Access::WriteOnly);
    table.lockExclusive(patience);
    table.writeAt(0, bytes, 1);
    // Cuts off what a longer old table leaves behind the new bytes.
    if (::ftruncate(table.descriptor().get(), static_cast<off_t>(bytes.size())) != 0) {
        // errno is taken before the message is built, since the calls that build it may change it.
        const std::error_code reason(errno, std::generic_category());
        throw HighScoreFileError(HighScoreFileError::Step::Write, file.path(), reason,
                                 "Could not write the high-score file " +
                                     scores::pathText(file.path()) + ": " + reason.message());
    }
    table.flush();
    table.close();
}

}  // namespace tavlora::web
