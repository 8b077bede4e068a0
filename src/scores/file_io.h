#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tavlora::scores {

// What the game needs to know of a file it opened: what it is, how big, and who may write it.
struct FileFacts {
    std::uint64_t size = 0;
    // Empty for a regular file, else what it is: "a folder", "a named pipe", "a device"...
    std::string kind;
    // Reached through a symbolic link (a reparse point on Windows).
    bool throughLink = false;
    // The owner, group, permission bits and number of names (POSIX; zero on Windows).
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
    std::uint64_t links = 1;
    // Which file it is on which volume, for telling two opens of one file from two files; never
    // stored anywhere, since a copy or a restore changes it.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Windows: its owner and access list, a self-relative security descriptor (empty where the
    // file system keeps none); empty on POSIX, where owner, group and mode tell it.
    std::string security;

    [[nodiscard]] bool regular() const { return kind.empty(); }
    [[nodiscard]] bool sameFileAs(const FileFacts& other) const {
        return device == other.device && inode == other.inode;
    }
};

// How an open treats a symbolic link at the file's name.
enum class Links {
    Refuse,  // never followed: the open fails with ELOOP
    // Followed only in a folder that nobody but this player (and the system's administrator)
    // may write, where nobody else could have put it; elsewhere ELOOP.
    FollowInPrivateFolder,
};

// The one small layer between the table's files and the system: opens that never block on a
// pipe or a device and are never inherited by another program, reads and writes at offsets or
// from the start with their EINTR loops, the flush to the disk and the checked close. Each call
// gives the system's error as a value; the callers word it.
class FileDescriptor {
public:
    enum class Access { ReadOnly, WriteOnly };

    FileDescriptor() = default;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Closes the file still open, unchecked: for paths already reporting an error.
    ~FileDescriptor();

    // An existing file, neither made nor emptied.
    static FileDescriptor open(const std::filesystem::path& path, Access access, Links links,
                               std::error_code& error);
    // A new file that must not exist yet, for writing, made with permission bits mode (less the
    // process's mask; fix them with setMode) and never through a link.
    static FileDescriptor create(const std::filesystem::path& path, std::uint32_t mode,
                                 std::error_code& error);

    [[nodiscard]] bool isOpen() const { return descriptor_ >= 0; }
    [[nodiscard]] int get() const { return descriptor_; }

    // Reads up to size bytes at offset (the whole of them unless the file ends sooner): how many.
    [[nodiscard]] std::size_t readAt(std::uint64_t offset, char* data, std::size_t size,
                                     std::error_code& error) const;
    // Writes all of bytes at offset; a write that takes nothing is a full disk.
    void writeAt(std::uint64_t offset, std::string_view bytes, std::error_code& error) const;
    // Writes all of bytes where the file stands (a new file: from its start).
    void write(std::string_view bytes, std::error_code& error) const;
    // Makes the file end at size: cut there, or grown with zero bytes.
    void resize(std::uint64_t size, std::error_code& error) const;
    // Puts what was written on the disk. Files that cannot be flushed (a pipe) are no failure.
    void flush(std::error_code& error) const;
    // Puts everything of the file's whole file system on the disk: for a folder entry when the
    // folder itself cannot be opened (one that may be written but not listed).
    void flushFileSystem(std::error_code& error) const;
    [[nodiscard]] FileFacts facts(std::error_code& error) const;
    // The permission bits and group of a file this player made (POSIX; nothing on Windows).
    void setMode(std::uint32_t mode, std::error_code& error) const;
    void setGroup(std::uint32_t group, std::error_code& error) const;
    // The checked close; the file is closed afterwards whatever it reports.
    void close(std::error_code& error);

private:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

// Removes the file (or link) at path itself; a file already gone is no failure.
void removeFile(const std::filesystem::path& path, std::error_code& error);
// Whether anything stands at path (a link is not followed): one look.
[[nodiscard]] bool somethingAt(const std::filesystem::path& path, std::error_code& error);
// Puts the folder's entries (a file made or removed in it) on the disk; fallback, an open file
// of the same file system, flushes that file system instead when the folder cannot be opened.
void flushFolder(const std::filesystem::path& folder, const FileDescriptor* fallback,
                 std::error_code& error);
// Whether nobody but this player (and the system's administrator) may add, remove or replace a
// file in folder: its owner is one of them and neither its group nor others may write it.
[[nodiscard]] bool onlyThisPlayerWrites(const FileFacts& folder);
// This player's user number (0 on Windows).
[[nodiscard]] std::uint32_t thisPlayer();
// Whether the user is a member of the group (as the group's list or the user's own group).
[[nodiscard]] bool userInGroup(std::uint32_t user, std::uint32_t group);

std::error_code lastError();

}  // namespace tavlora::scores
