#pragma once

// Windows only: who may change a file or a folder, read from its owner and access list, and
// whether an open reached the file it asked for. The decisions take what the system reports
// (a security descriptor in its self-relative form, a reparse tag, final paths) so that they can
// be tried on any of them, also on ones that no Windows at hand could make.

#include <windows.h>

#include <string>
#include <string_view>

namespace tavlora::scores::windows {

// Whether a reparse point of that tag stands for another name (a symbolic link, a junction or a
// mount point), which the game never follows below the program's folder. Other reparse points (a
// file kept in the cloud, a deduplicated or compressed one) are the file itself.
[[nodiscard]] bool nameElsewhere(DWORD reparseTag);

// Whether a file's final path (GetFinalPathNameByHandleW) is name in the folder of the final path
// folderFinal, so that no link was followed between them. Names are compared as Windows does,
// without regard to case.
[[nodiscard]] bool reachedAsAsked(std::wstring_view folderFinal, std::wstring_view fileFinal,
                                  std::wstring_view name);

// A security descriptor in its self-relative form, as bytes; empty when it could not be read.
using Security = std::string;

// Whether anyone but player, the system and the administrators may add, remove or replace a file
// in the folder of that security, or change the folder's access list or owner: its owner is
// another, or its access list lets another do it (no access list lets everyone).
[[nodiscard]] bool othersMayChange(const Security& folder, const std::string& playerSid);

// Whether a journal could only have been made by someone who may write the table: its owner is
// the table's owner, the player, the system or the administrators, or is granted write to the
// table by name or as everyone is; and its access list grants write to nobody the table's does
// not. Where either file has no security to read (a file system without access lists), nothing
// of who made it can be told, and it is trusted as a table everyone may write trusts any.
[[nodiscard]] bool madeByAWriter(const Security& journal, const Security& table,
                                 const std::string& playerSid);

// The owner and access list of an open file or folder; empty when they cannot be read.
[[nodiscard]] Security securityOf(HANDLE handle);
// This player's account (the process's user), as the bytes of its SID.
[[nodiscard]] const std::string& thisPlayerSid();

}  // namespace tavlora::scores::windows
