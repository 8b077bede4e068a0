// The table's journal as Windows players meet it: held open by another program (a virus scanner,
// an indexer, a sync client), with or without letting others remove it, while the game settles a
// journal left by a cut-off insertion or removes the one of its own insertion; still named after
// its removal until that program lets go; or reached through a link. The time is recorded and
// said to be, the game never aborts, a later access settles what is left without a write, and
// nothing locks the player out.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/texts.h"
#include "game_test_support.h"
#include "scores/table_journal.h"
#include "table_journal_tables.h"

namespace tavlora::game {

// A row as the window shows it, in a failure's message.
void PrintTo(const TableRow& row, std::ostream* out) {
    *out << '"' << row.name << row.time << '"';
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readBytes;
using testing::rowsOfBytes;
using testing::withEntryAt;
using testing::writeBytes;

// Another program holding the journal open for reading: journal_holder.exe beside this test,
// started with pipes for its input and output, holding it as how says (see journal_holder.cpp);
// with waitForIt it opens the file the moment it appears.
class JournalHolder {
public:
    JournalHolder(const fs::path& journal, const wchar_t* how, bool waitForIt) {
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE holderInput = nullptr;
        HANDLE holderOutput = nullptr;
        if (::CreatePipe(&holderInput, &toHolder_, &inherited, 0) == 0 ||
            ::CreatePipe(&fromHolder_, &holderOutput, &inherited, 0) == 0) {
            throw std::runtime_error("could not make the journal holder's pipes");
        }
        ::SetHandleInformation(toHolder_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(fromHolder_, HANDLE_FLAG_INHERIT, 0);
        std::wstring command = L"\"" + holderProgram().wstring() + L"\" \"" + journal.wstring() +
                               L"\" " + how + (waitForIt ? L" wait" : L"");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = holderInput;
        startup.hStdOutput = holderOutput;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION started{};
        const BOOL ok = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                         nullptr, nullptr, &startup, &started);
        ::CloseHandle(holderInput);
        ::CloseHandle(holderOutput);
        if (ok == 0) {
            throw std::runtime_error("could not start the journal holder");
        }
        ::CloseHandle(started.hThread);
        process_ = started.hProcess;
    }
    JournalHolder(const JournalHolder&) = delete;
    JournalHolder& operator=(const JournalHolder&) = delete;
    ~JournalHolder() {
        release();
        ::CloseHandle(fromHolder_);
        ::CloseHandle(process_);
    }

    // Whether it holds the journal, as it says within that time.
    bool holds(std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (!held_) {
            DWORD waiting = 0;
            if (::PeekNamedPipe(fromHolder_, nullptr, 0, nullptr, &waiting, nullptr) != 0 &&
                waiting > 0) {
                char byte = 0;
                DWORD read = 0;
                held_ = ::ReadFile(fromHolder_, &byte, 1, &read, nullptr) != 0 && read == 1;
            } else if (std::chrono::steady_clock::now() >= deadline) {
                break;
            } else {
                std::this_thread::sleep_for(5ms);
            }
        }
        return held_;
    }

    // Its input ends: it lets the journal go and ends.
    void release() {
        if (toHolder_ != nullptr) {
            ::CloseHandle(toHolder_);
            toHolder_ = nullptr;
            ::WaitForSingleObject(process_, 10000);
        }
    }

private:
    static fs::path holderProgram() {
        std::wstring self(MAX_PATH, L'\0');
        self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
        return fs::path(self).parent_path() / L"journal_holder.exe";
    }

    HANDLE process_ = nullptr;
    HANDLE toHolder_ = nullptr;
    HANDLE fromHolder_ = nullptr;
    bool held_ = false;
};

// When the file was last written, to 100 nanoseconds.
ULONGLONG lastWritten(const fs::path& file) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data) == 0) {
        throw std::runtime_error("could not look at " + file.string());
    }
    return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// How the other program holds the journal.
struct Sharing {
    const char* name;
    const wchar_t* how;  // journal_holder's
    bool othersMayRemove;
};

void PrintTo(const Sharing& sharing, std::ostream* out) {
    *out << sharing.name;
}

class HeldJournal : public testing::GameTest, public ::testing::WithParamInterface<Sharing> {
protected:
    [[nodiscard]] fs::path journal() const { return scores::TableJournal(dat()).path(); }
    [[nodiscard]] bool journalLeft() const { return fs::exists(journal()); }

    // What the player was told, in order.
    [[nodiscard]] std::vector<std::string> told() const {
        std::vector<std::string> problems;
        for (const std::string& event : frontEnd.events) {
            if (event.rfind("problem:", 0) == 0) {
                problems.push_back(event.substr(8));
            }
        }
        return problems;
    }
    // Whether the player was told that a time went unrecorded.
    [[nodiscard]] bool toldNotRecorded() const {
        for (const std::string& problem : told()) {
            if (contains(problem, "not recorded")) {
                return true;
            }
        }
        return false;
    }

    // File > High Scores once the other program has let go: the table shown as stored, nothing
    // told, nothing left beside it, nothing written.
    void expectALaterAccessSettlesWithoutAWrite(const std::string& table) {
        const ULONGLONG written = lastWritten(dat());
        frontEnd.clear();
        game.showHighScores();
        EXPECT_EQ(frontEnd.tables, std::vector<TableRows>{rowsOfBytes(table)});
        EXPECT_EQ(told(), std::vector<std::string>{});
        EXPECT_FALSE(journalLeft());
        EXPECT_EQ(stored(), table);
        EXPECT_EQ(lastWritten(dat()), written) << "the table was written again";
    }
};

// A journal left by an insertion cut off after two of its writes, held open by another program
// when File > High Scores settles it: the table is shown finished; where the journal cannot be
// removed the player is told so and the next access removes it.
TEST_P(HeldJournal, ALeftoverJournalIsSettledAndTheTableShownWhole) {
    const std::string before = testing::oldTable();
    const scores::HighScoreRecord entry("Cut Off", "15 sec");
    const std::string after = testing::tableAfter(before, 2, entry);
    store(testing::cutOff(before, 2, entry, 2));
    const std::string kept = scores::journalBytes({"highscores.dat", before.size(), before, after});
    writeBytes(journal(), kept);
    JournalHolder holder(journal(), GetParam().how, false);
    ASSERT_TRUE(holder.holds(10s));

    game.showHighScores();
    EXPECT_EQ(frontEnd.tables, std::vector<TableRows>{rowsOfBytes(after)});
    EXPECT_EQ(stored(), after);
    const std::vector<std::string> problems = told();
    if (GetParam().othersMayRemove) {
        EXPECT_EQ(problems, std::vector<std::string>{});
    } else {
        ASSERT_EQ(problems.size(), 1U);
        EXPECT_TRUE(contains(problems[0], "holds every time, but its journal")) << problems[0];
        EXPECT_TRUE(contains(problems[0], scores::pathText(journal()))) << problems[0];
    }

    holder.release();
    EXPECT_EQ(journalLeft(), !GetParam().othersMayRemove)
        << "a journal removed while held goes when the other program lets go";
    expectALaterAccessSettlesWithoutAWrite(after);
}

// The other program opens the journal of the player's own insertion the moment it is made, and
// holds it past the game's removal. The time is in the table, the window shows it and nobody says
// it was not recorded; while the program still holds the journal a second finish is recorded too.
TEST_P(HeldJournal, AFinishWhoseJournalAnotherProgramOpensIsRecordedAndSaidToBe) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    const std::string first = withEntryAt(before, 2, "Held", 15);
    JournalHolder holder(journal(), GetParam().how, true);
    // It opens the journal within the insertion's flushes to the disk, nearly always at the
    // first finish; a finish it missed is recorded as any other.
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        store(before);
        frontEnd.names = {"Held"};
        finishIn(15);
        caught = holder.holds(300ms);
        ASSERT_EQ(stored(), first) << "attempt " << attempt;
    }
    ASSERT_TRUE(caught) << "the other program never had the journal open";

    EXPECT_FALSE(frontEnd.tables.empty());
    EXPECT_EQ(frontEnd.tables.back(), rowsOfBytes(first)) << "the window shows the new time";
    EXPECT_FALSE(toldNotRecorded());
    const std::vector<std::string> problems = told();
    if (GetParam().othersMayRemove) {
        EXPECT_EQ(problems, std::vector<std::string>{});
    } else {
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(contains(problems[0], "holds every time, but its journal")) << problems[0];
    }

    // Not locked out while the other program still holds it.
    const std::string second = withEntryAt(first, 2, "Again", 12);
    frontEnd.names = {"Again"};
    finishIn(12);
    EXPECT_EQ(stored(), second);
    EXPECT_FALSE(frontEnd.tables.empty());
    EXPECT_EQ(frontEnd.tables.back(), rowsOfBytes(second));
    EXPECT_FALSE(toldNotRecorded());

    holder.release();
    expectALaterAccessSettlesWithoutAWrite(second);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, HeldJournal,
                         ::testing::Values(Sharing{"LettingOthersRemoveIt", L"delete", true},
                                           Sharing{"NotLettingOthersRemoveIt", L"no-delete", false},
                                           Sharing{"ToMoveItAsASyncClientDoes", L"move", true}),
                         [](const ::testing::TestParamInfo<Sharing>& info) {
                             return std::string(info.param.name);
                         });

// A journal of this table's insertion that is someone else's file: reached through a symbolic
// link (a reparse point) or a second name of a file elsewhere. It is never applied and its name
// is removed; the file it leads to is left alone.
struct PlantedJournal {
    const char* name;
    // Puts a link to planted at journal; false when this Windows cannot make one.
    std::function<bool(const fs::path& journal, const fs::path& planted)> plant;
};

void PrintTo(const PlantedJournal& planted, std::ostream* out) {
    *out << planted.name;
}

class LinkedJournal : public testing::GameTest,
                      public ::testing::WithParamInterface<PlantedJournal> {
protected:
    [[nodiscard]] fs::path journal() const { return scores::TableJournal(dat()).path(); }
};

TEST_P(LinkedJournal, IsNeverApplied) {
    const std::string before = testing::oldTable();
    store(before);
    const fs::path planted = folder.path() / "planted";
    const std::string plantedBytes = scores::journalBytes(
        {"highscores.dat", before.size(), before,
         testing::tableAfter(before, 1, scores::HighScoreRecord("stranger", "1 sec"))});
    writeBytes(planted, plantedBytes);
    if (!GetParam().plant(journal(), planted)) {
        GTEST_SKIP() << "this Windows makes no " << GetParam().name
                     << " (Wine makes none: CreateSymbolicLinkW reports success and makes nothing, "
                        "FSCTL_SET_REPARSE_POINT is not supported)";
    }

    game.showHighScores();
    EXPECT_EQ(frontEnd.tables, std::vector<TableRows>{rowsOfBytes(before)});
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal())));
    EXPECT_EQ(readBytes(planted), plantedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Planted, LinkedJournal,
    ::testing::Values(PlantedJournal{"SymbolicLink",
                                     [](const fs::path& journal, const fs::path& planted) {
                                         ::CreateSymbolicLinkW(
                                             journal.c_str(), planted.c_str(),
                                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
                                         const DWORD attributes =
                                             ::GetFileAttributesW(journal.c_str());
                                         return attributes != INVALID_FILE_ATTRIBUTES &&
                                                (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                                     }},
                      PlantedJournal{"SecondName",
                                     [](const fs::path& journal, const fs::path& planted) {
                                         return ::CreateHardLinkW(journal.c_str(), planted.c_str(),
                                                                  nullptr) != 0;
                                     }}),
    [](const ::testing::TestParamInfo<PlantedJournal>& info) {
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace tavlora::game
