// The Windows halves of the table's trust, decided from what the system reports and tried on
// what Wine cannot make: access lists written in the security descriptors' own language (a
// folder made under C:\, Program Files, a player's own folder, a journal planted by another
// account), the reparse tags of links, junctions and files kept in the cloud, and final paths
// that leave the folder asked for.

#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "scores/windows_trust.h"

namespace tavlora::scores::windows {
namespace {

// Checks four predicates, othersMayChange, madeByAWriter, nameElsewhere and reachedAsAsked,
// against lists of cases, without touching a real file, folder or link. Access lists are composed
// as text by grant, turned into descriptor bytes by described, and handed over with the player's
// SID as bytes from sidBytes; withNoAccessList builds the one kind of descriptor not made from
// text. The checks are EXPECTs, so a failing case prints its description and the rest still run.
const std::wstring kPlayer = L"S-1-5-21-1-2-3-1001";
const std::wstring kOther = L"S-1-5-21-1-2-3-1002";
const std::wstring kGroup = L"S-1-5-21-1-2-3-2000";
const std::wstring kInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// A security descriptor from its text, in the self-relative form the system reports.
Security described(const std::wstring& text) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                               &descriptor, nullptr) == 0) {
        ADD_FAILURE() << "not a security descriptor: " << std::string(text.begin(), text.end());
        // ADD_FAILURE does not stop the test, so the caller goes on with empty bytes, the same
        // value the tests pass for security that cannot be read. The recorded failure still fails
        // the test if the case then happens to give the expected answer.
        return {};
    }
    // The length is given explicitly because the descriptor is binary and may hold zero bytes. The
    // system allocated it, so it is copied before LocalFree.
    Security bytes(static_cast<const char*>(descriptor), ::GetSecurityDescriptorLength(descriptor));
    ::LocalFree(descriptor);
    return bytes;
}

std::string sidBytes(const std::wstring& text) {
    PSID sid = nullptr;
    if (::ConvertStringSidToSidW(text.c_str(), &sid) == 0) {
        ADD_FAILURE() << "not a SID";
        return {};
    }
    std::string bytes(static_cast<const char*>(sid), ::GetLengthSid(sid));
    ::LocalFree(sid);
    return bytes;
}

// A descriptor of that owner with no access list at all, which lets everyone do everything
// (made with the API: Wine reads "D:NO_ACCESS_CONTROL" as an empty list).
Security withNoAccessList(const std::wstring& owner) {
    // Kept in a named variable because the absolute descriptor stores only a pointer to the
    // owner's SID; these bytes must live until MakeSelfRelativeSD has copied them.
    std::string sid = sidBytes(owner);
    SECURITY_DESCRIPTOR absolute{};
    ::InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorOwner(&absolute, sid.data(), FALSE);
    ::SetSecurityDescriptorDacl(&absolute, TRUE, nullptr, FALSE);
    // The first call has no buffer and is expected to fail, leaving the size needed in size; the
    // second fills a buffer of that size.
    DWORD size = 0;
    ::MakeSelfRelativeSD(&absolute, nullptr, &size);
    Security bytes(size, '\0');
    if (::MakeSelfRelativeSD(&absolute, bytes.data(), &size) == 0) {
        ADD_FAILURE() << "could not make a descriptor with no access list";
    }
    return bytes;
}

// "(A;flags;rights;;;account)": one grant.
std::wstring grant(const std::wstring& rights, const std::wstring& account,
                   const std::wstring& flags = L"") {
    // The two empty fields before the account are for object types, which file grants do not use.
    // For example, kModify to AU with the flags OICIID gives "(A;OICIID;0x1301bf;;;AU)".
    return L"(A;" + flags + L";" + rights + L";;;" + account + L")";
}

// Full control, Modify, Read and execute, and "create folders / append data", as Windows' own
// dialogs grant them.
const std::wstring kFull = L"FA";
// Holds the write bits 0x2 and 0x4 but, unlike full control, not the rights to change the access
// list or the owner. kRead below has none of these.
const std::wstring kModify = L"0x1301bf";
const std::wstring kRead = L"0x1200a9";
const std::wstring kAddFolder = L"0x4";

struct FolderCase {
    const char* what;
    std::wstring security;
    bool othersMayChange;
};

TEST(WindowsTrust, AFolderIsSharedWhenItsAccessListLetsAnotherChangeIt) {
    // OICI passes each grant on to files and folders made inside. The system (SY) and the
    // administrators (BA) have full control here, yet cases built on this expect false, so they do
    // not count as others.
    const std::wstring mine = grant(kFull, kPlayer, L"OICI") + grant(kFull, L"SY", L"OICI") +
                              grant(kFull, L"BA", L"OICI");
    // ID marks a grant as inherited, and it still applies to the folder; IO limits it to what is
    // made inside. That is why Modify for AU gives true with OICIID but false with OICIIO. The
    // group case expects true although the player is a member, since the other members could
    // change the folder too.
    const std::vector<FolderCase> cases{
        {"the player's own, as under %APPDATA%", L"O:" + kPlayer + L"D:" + mine, false},
        {"the player's own that everyone may read",
         L"O:" + kPlayer + L"D:" + mine + grant(kRead, L"BU", L"OICIID"), false},
        {"made under C:\\, which lets every signed-in user modify what is made in it",
         L"O:" + kPlayer + L"D:" + mine + grant(kModify, L"AU", L"OICIID"), true},
        {"one where every signed-in user may add a folder",
         L"O:" + kPlayer + L"D:" + mine + grant(kAddFolder, L"AU"), true},
        {"one that passes a grant on to what is made in it, not to itself",
         L"O:" + kPlayer + L"D:" + mine + grant(kModify, L"AU", L"OICIIO"), false},
        {"Program Files, the installer's and the administrators'",
         L"O:" + kInstaller + L"D:" + grant(kFull, kInstaller) + grant(kModify, L"SY") +
             grant(kModify, L"BA") + grant(kRead, L"BU") + grant(L"GA", L"CO", L"OICIIO"),
         false},
        {"another player's", L"O:" + kOther + L"D:" + grant(kFull, kOther), true},
        {"the player's, with another player granted write",
         L"O:" + kPlayer + L"D:" + mine + grant(kModify, kOther), true},
        {"one of a group the player is in", L"O:" + kPlayer + L"D:" + mine + grant(kModify, kGroup),
         true},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(othersMayChange(described(c.security), sidBytes(kPlayer)), c.othersMayChange)
            << c.what;
    }
    EXPECT_TRUE(othersMayChange(withNoAccessList(kPlayer), sidBytes(kPlayer)))
        << "one with no access list, which lets everyone do everything";
    // Unknown security gets the cautious answer here, whereas madeByAWriter below accepts a
    // journal when neither descriptor can be read.
    EXPECT_TRUE(othersMayChange({}, sidBytes(kPlayer))) << "one whose security cannot be read";
}

struct JournalCase {
    const char* what;
    std::wstring journal;
    std::wstring table;
    bool trusted;
};

TEST(WindowsTrust, AJournalIsTrustedOnlyWhenItsMakerMayWriteTheTableAndItGrantsNoMore) {
    const std::wstring privateTable =
        L"O:" + kPlayer + L"D:" + grant(kFull, kPlayer) + grant(kFull, L"SY") + grant(kFull, L"BA");
    // BU may only read this table, so a journal giving BU Modify exceeds it, while one giving the
    // group Modify does not.
    const std::wstring groupTable = L"O:" + kOther + L"D:" + grant(kFull, kOther) +
                                    grant(kModify, kGroup) + grant(kRead, L"BU");
    const std::wstring everyonesTable =
        L"O:" + kOther + L"D:" + grant(kFull, kOther) + grant(kModify, L"AU");
    // In "O:BAD:" the owner is BA and "D:" begins the access list. Beside everyonesTable, user
    // 1003 is covered by the grant to AU, and his journal's Modify for WD is expected to pass as
    // no wider than the table's Modify for AU.
    const std::vector<JournalCase> cases{
        {"the player's own, made like the table", privateTable, privateTable, true},
        {"another player's beside the player's private table",
         L"O:" + kOther + L"D:" + grant(kFull, kOther), privateTable, false},
        {"the administrators'", L"O:BAD:" + grant(kFull, L"BA"), privateTable, true},
        {"the player's, granting write to everyone the table does not",
         L"O:" + kPlayer + L"D:" + grant(kFull, kPlayer) + grant(kModify, L"WD"), privateTable,
         false},
        {"the table owner's, granting write to the group as the table does",
         L"O:" + kOther + L"D:" + grant(kFull, kOther) + grant(kModify, kGroup), groupTable, true},
        {"the player's beside a group's table, granting the group write",
         L"O:" + kPlayer + L"D:" + grant(kFull, kPlayer) + grant(kModify, kGroup), groupTable,
         true},
        {"a stranger's beside a group's table that does not name him",
         L"O:S-1-5-21-1-2-3-1003D:" + grant(kFull, L"S-1-5-21-1-2-3-1003"), groupTable, false},
        {"the table owner's, granting write to every user where the table grants it to its group",
         L"O:" + kOther + L"D:" + grant(kFull, kOther) + grant(kModify, L"BU"), groupTable, false},
        {"a stranger's beside a table every signed-in user may modify",
         L"O:S-1-5-21-1-2-3-1003D:" + grant(kFull, L"S-1-5-21-1-2-3-1003") + grant(kModify, L"WD"),
         everyonesTable, true},
        {"another's named by the table", L"O:" + kOther + L"D:" + grant(kFull, kOther),
         L"O:" + kPlayer + L"D:" + grant(kFull, kPlayer) + grant(kModify, kOther), true},
    };
    for (const JournalCase& c : cases) {
        EXPECT_EQ(madeByAWriter(described(c.journal), described(c.table), sidBytes(kPlayer)),
                  c.trusted)
            << c.what;
    }
    // A null access list gives everyone write, which exceeds the private table's grants, so the
    // player owning the journal is not enough. In the next check the table is the open one, and no
    // grant can exceed it.
    EXPECT_FALSE(
        madeByAWriter(withNoAccessList(kPlayer), described(privateTable), sidBytes(kPlayer)))
        << "the player's, with no access list, beside a private table";
    EXPECT_TRUE(madeByAWriter(described(privateTable), withNoAccessList(kOther), sidBytes(kPlayer)))
        << "the player's beside a table with no access list";
    // A file system without access lists (FAT on a memory stick) tells nothing of who made it.
    EXPECT_TRUE(madeByAWriter({}, {}, sidBytes(kPlayer)));
}

TEST(WindowsTrust, OnlyAReparsePointThatNamesAnotherFileIsALink) {
    struct Case {
        const char* what;
        DWORD tag;
        bool link;
    };
    // The expected answers agree with the name-surrogate bit of the tag, 0x20000000: 0xA000001D
    // has it set, 0x9000601A and 0x80000013 do not. Cloud and deduplicated files are still the
    // file asked for, so counting every reparse point as a link would be wrong.
    const std::vector<Case> cases{
        {"a symbolic link", IO_REPARSE_TAG_SYMLINK, true},
        {"a junction or mount point", IO_REPARSE_TAG_MOUNT_POINT, true},
        {"a link made by the Linux subsystem", 0xA000001DUL, true},
        {"a file kept in the cloud", 0x9000601AUL, false},
        {"a deduplicated file", 0x80000013UL, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameElsewhere(c.tag), c.link) << c.what;
    }
}

TEST(WindowsTrust, AFileIsReachedAsAskedOnlyWhereItsFoldersFinalPathLeadsByItsName) {
    struct Case {
        const char* what;
        const wchar_t* folder;
        const wchar_t* file;
        bool asAsked;
    };
    const wchar_t* folder = LR"(\\?\C:\Games\Tavlora\highscores)";
    // The file's final path must be the folder's path plus the name, with case ignored:
    // deeper\highscores.dat fails although it begins with the folder's path. A drive's root
    // already ends in a backslash, so a second one must not be required before the name.
    const std::vector<Case> cases{
        {"the table in its folder", folder, LR"(\\?\C:\Games\Tavlora\highscores\highscores.dat)",
         true},
        {"the same, its name stored in capitals", folder,
         LR"(\\?\C:\Games\Tavlora\highscores\HIGHSCORES.DAT)", true},
        {"a link to a file of the player's", folder, LR"(\\?\C:\Users\player\notes.dat)", false},
        {"a link to a file of the same name elsewhere", folder, LR"(\\?\D:\other\highscores.dat)",
         false},
        {"a link into a folder inside", folder,
         LR"(\\?\C:\Games\Tavlora\highscores\deeper\highscores.dat)", false},
        {"a folder at a drive's root", LR"(\\?\C:\)", LR"(\\?\C:\highscores.dat)", true},
        {"a folder on a network share", LR"(\\?\UNC\server\games\highscores)",
         LR"(\\?\UNC\server\games\highscores\highscores.dat)", true},
        {"a final path the system could not give", folder, L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reachedAsAsked(c.folder, c.file, L"highscores.dat"), c.asAsked) << c.what;
    }
}

}  // namespace
}  // namespace tavlora::scores::windows
