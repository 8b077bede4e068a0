#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "scores/high_score_record.h"
#include "scores/high_score_table.h"
#include "scores/table_journal.h"
#include "table_folder.h"
#include "table_journal_tables.h"

namespace tavlora::testing {

// The five slots of the journal tests' table, and the bytes stored after them, which every
// insertion must keep.
inline constexpr std::size_t kTable = scores::kRecordCount * scores::kSlotSize;
inline const std::string kTail = "bytes after the fifth slot";
// The entry that the journal tests' insertions put in.
inline const scores::HighScoreRecord kEntry("Cut Off", "5 sec");

// A folder holding the old table with bytes after its fifth slot, and the journal's place
// beside it.
class JournalBesideTableTest : public TableFolderTest {
protected:
    JournalBesideTableTest() { store(oldTable() + kTail); }

    [[nodiscard]] std::filesystem::path journal() const {
        return scores::TableJournal(dat()).path();
    }
    [[nodiscard]] bool journalLeft() const {
        return std::filesystem::exists(std::filesystem::symlink_status(journal()));
    }
};

}  // namespace tavlora::testing
