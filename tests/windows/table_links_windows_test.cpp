// What another account can put below the program's folder on Windows, met by the scores library
// on real files: a link at the table's name to a file of the player's, a link in place of the
// highscores folder, a link at the journal's name to a whole journal, and a journal whose access
// list lets everyone write it. No link is followed and no such journal applied.
//
// Wine makes no reparse point (CreateSymbolicLinkW reports success and makes nothing), but it
// follows a link of the system under it as Windows follows one, and reports where it led in the
// file's final path: the cases make such links with ln. On Windows they make symbolic links,
// where this account may.

#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "journal_beside_table.h"
#include "scores/high_score_file.h"
#include "scores/table_journal.h"
#include "scores/table_location.h"

namespace tavlora::scores {
namespace {

namespace fs = std::filesystem;
using testing::kEntry;
using testing::kTable;
using testing::kTail;
using testing::oldTable;
using testing::readBytes;
using testing::tableAfter;
using testing::writeBytes;

// The path of the system under Wine for a Windows path; empty on Windows itself.
std::string unixPathOf(const fs::path& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unix = convert != nullptr ? convert(path.c_str()) : nullptr;
    if (unix == nullptr) {
        return {};
    }
    std::string text(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return text;
}

// A link at `at` to target: ln's under Wine, a symbolic link on Windows. False when none could
// be made. (Wine runs a program of the system under it from CreateProcessW, but tells no exit
// status of it: what it made is looked at instead.)
bool makeLink(const fs::path& target, const fs::path& at) {
    const std::string from = unixPathOf(target);
    if (from.empty()) {
        const DWORD kind = fs::is_directory(target) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
        return ::CreateSymbolicLinkW(at.c_str(), target.c_str(),
                                     kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
               (::GetFileAttributesW(at.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }
    const std::string to = unixPathOf(at.parent_path()) + "/" + at.filename().string();
    std::wstring command =
        L"Z:\\bin\\ln -s " + fs::path(from).wstring() + L" " + fs::path(to).wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (from.find(' ') != std::string::npos || to.find(' ') != std::string::npos ||
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &started) == 0) {
        return false;
    }
    ::WaitForSingleObject(started.hProcess, 10000);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    for (int tries = 0; tries < 200 && !fs::exists(fs::symlink_status(at)); ++tries) {
        ::Sleep(10);
    }
    return fs::exists(fs::symlink_status(at));
}

#define LINK_OR_SKIP(target, at) \
    if (!makeLink(target, at))   \
    GTEST_SKIP() << "no link can be made here"

// A folder of the player's own elsewhere, beside the program's folder with its table.
class LinkBelowTheProgramsFolder : public testing::JournalBesideTableTest {
protected:
    [[nodiscard]] fs::path elsewhere() const { return other.path(); }
    testing::TempFolder other;
};

TEST_F(LinkBelowTheProgramsFolder, AtTheTablesNameIsNeverWrittenThrough) {
    const fs::path notes = elsewhere() / "notes.dat";
    writeBytes(notes, oldTable() + kTail);
    fs::remove(dat());
    LINK_OR_SKIP(notes, dat());
    EXPECT_THROW((void)file.insertRanked(1, kEntry), HighScoreFileError);
    EXPECT_THROW((void)file.readAll(), HighScoreFileError);
    EXPECT_EQ(readBytes(notes), oldTable() + kTail);
}

TEST_F(LinkBelowTheProgramsFolder, InPlaceOfTheHighscoresFolderIsNeverWrittenThrough) {
    const fs::path table = highScorePath(elsewhere());
    writeBytes(table, oldTable() + kTail);
    fs::remove_all(dat().parent_path());
    LINK_OR_SKIP(table.parent_path(), dat().parent_path());
    EXPECT_THROW((void)file.insertRanked(1, kEntry), HighScoreFileError);
    EXPECT_EQ(readBytes(table), oldTable() + kTail);
}

TEST_F(LinkBelowTheProgramsFolder, AtTheJournalsNameIsNeverApplied) {
    const fs::path planted = elsewhere() / "planted";
    writeBytes(planted, journalBytes({"highscores.dat", kTable + kTail.size(), oldTable(),
                                      tableAfter(oldTable(), 1, kEntry)}));
    LINK_OR_SKIP(planted, journal());
    EXPECT_EQ(file.readAll()[0].name(), testing::holder(1).name());
    EXPECT_EQ(stored(), oldTable() + kTail);
    EXPECT_TRUE(fs::exists(planted));
}

TEST_F(LinkBelowTheProgramsFolder, AtTheTableBesideTheProgramGivesThePlayerATableOfTheirOwn) {
    const fs::path notes = elsewhere() / "notes.dat";
    writeBytes(notes, tableAfter(oldTable(), 1, kEntry));
    fs::remove(dat());
    LINK_OR_SKIP(notes, dat());
    const testing::TempFolder data;
    const testing::TempFolder player;
    const TableLocation chosen = chooseTableLocation(folder.path(), data.path(), player.path());
    EXPECT_EQ(chosen.folder, player.path());
    EXPECT_NE(chosen.freshTable, tableAfter(oldTable(), 1, kEntry)) << "the link's target copied";
    EXPECT_NE(chosen.notice.find("junction"), std::string::npos) << chosen.notice;
}

// Gives path an access list of those grants alone; false when the system would not.
bool grantOnly(const fs::path& path, const wchar_t* grants) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(grants, SDDL_REVISION_1, &descriptor,
                                                               nullptr) == 0) {
        return false;
    }
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    std::wstring name = path.wstring();
    const DWORD set =
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, dacl, nullptr);
    ::LocalFree(descriptor);
    return set == ERROR_SUCCESS;
}

// A table that is a second name of a file of the player's, in a folder that every user may
// change, where anyone could have made it: read, never written. In a folder of the player's own
// the player's own second name is written as any table.
TEST_F(LinkBelowTheProgramsFolder, ASecondNameInAFolderEveryoneMayChangeIsNeverWritten) {
    const fs::path notes = elsewhere() / "notes.dat";
    writeBytes(notes, oldTable() + kTail);
    fs::remove(dat());
    if (::CreateHardLinkW(dat().c_str(), notes.c_str(), nullptr) == 0) {
        GTEST_SKIP() << "no second name can be made here";
    }
    EXPECT_EQ(file.insertRanked(1, kEntry).value(), 1) << "in the player's own folder";
    writeBytes(notes, oldTable() + kTail);
    if (!grantOnly(dat().parent_path(), L"D:(A;OICI;FA;;;OW)(A;OICI;FA;;;WD)")) {
        GTEST_SKIP() << "this file system keeps no access list of a folder";
    }
    EXPECT_THROW((void)file.insertRanked(1, kEntry), HighScoreFileError);
    EXPECT_EQ(file.readAll()[0].name(), testing::holder(1).name());
    EXPECT_EQ(readBytes(notes), oldTable() + kTail);
}

// A journal of this table whose access list lets everyone write it, beside a table that grants
// write to its owner alone: anyone could have written it, so it is never applied.
TEST_F(LinkBelowTheProgramsFolder, AJournalEveryoneMayWriteIsNeverApplied) {
    writeBytes(journal(), journalBytes({"highscores.dat", kTable + kTail.size(), oldTable(),
                                        tableAfter(oldTable(), 1, kEntry)}));
    // Read back: Wine keeps an access list as the file's mode, and gives it back as one.
    const auto everyoneWrites = [](const fs::path& path) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        PACL dacl = nullptr;
        if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr,
                                    &descriptor) != ERROR_SUCCESS) {
            return false;
        }
        bool writes = false;
        for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
            void* entry = nullptr;
            PSID everyone = nullptr;
            SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
            if (::GetAce(dacl, i, &entry) != 0 &&
                ::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                           &everyone) != 0) {
                auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
                writes = writes || (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
                                    (allowed->Mask & FILE_WRITE_DATA) != 0 &&
                                    ::EqualSid(&allowed->SidStart, everyone) != 0);
                ::FreeSid(everyone);
            }
        }
        ::LocalFree(descriptor);
        return writes;
    };
    if (!grantOnly(dat(), L"D:(A;;FA;;;OW)(A;;FA;;;SY)") ||
        !grantOnly(journal(), L"D:(A;;FA;;;OW)(A;;FA;;;WD)") || !everyoneWrites(journal()) ||
        everyoneWrites(dat())) {
        GTEST_SKIP() << "this file system keeps no access list of a file";
    }
    EXPECT_EQ(file.readAll()[0].name(), testing::holder(1).name());
    EXPECT_EQ(stored(), oldTable() + kTail);
}

}  // namespace
}  // namespace tavlora::scores
