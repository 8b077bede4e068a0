#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavlora::scores {

// Whether the table's folder may be one that other players share. In the browser the table
// lives in the page's own file system, which no other player, program or user ever reaches and
// which has no links and no second names: the checks against them could never act there, so
// the browser's build takes the plain path and leaves them out of its download.
#ifdef __EMSCRIPTEN__
inline constexpr bool kSharedFolders = false;
#else
inline constexpr bool kSharedFolders = true;
#endif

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

    // An existing file, neither made nor emptied. No link on the way to it is followed unless
    // nobody but this player (or the administrator) could have made it: the kernel refuses every
    // link (openat2), and a path with one is walked a name at a time, each trusted link followed
    // by the walk itself.
    static FileDescriptor open(const std::filesystem::path& path, Access access, Links links,
                               std::error_code& error);
    // A new file that must not exist yet, for writing, made with permission bits mode (less the
    // process's mask; fix them with setMode), reached as open reaches a file and never through a
    // link at path itself.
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
    friend class OpenFolder;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

// A folder held open, reached as FileDescriptor::open reaches a file, for the names the game
// looks for, makes, removes and lists in it: whatever takes the folder's path afterwards (a link
// to somewhere else), they stay in this folder. One that may be written but not listed is held
// all the same; it is then neither listed nor flushed itself.
class OpenFolder {
public:
    // Throws nothing: error says why it could not be opened.
    static OpenFolder open(const std::filesystem::path& folder, std::error_code& error);
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Whether anything stands at name in it (a link is not followed): one look.
    [[nodiscard]] bool has(const std::filesystem::path& name, std::error_code& error) const;
    // A new file at name, as FileDescriptor::create makes one.
    [[nodiscard]] FileDescriptor create(const std::filesystem::path& name, std::uint32_t mode,
                                        std::error_code& error) const;
    // Removes the file (or link) at name; a file already gone is no failure.
    void remove(const std::filesystem::path& name, std::error_code& error) const;
    // Puts its entries on the disk; fallback, an open file of the same file system, flushes that
    // file system instead when the folder could not be opened for listing.
    void flush(const FileDescriptor* fallback, std::error_code& error) const;
    // Whether anyone but this player (and the administrator) may put a name in it: one look.
    [[nodiscard]] bool othersMayWrite(std::error_code& error) const;
    // The names in it that begin with prefix; listed is false when it cannot be listed.
    [[nodiscard]] std::vector<std::filesystem::path> namesStartingWith(std::string_view prefix,
                                                                       bool& listed) const;

private:
    OpenFolder() = default;

    std::filesystem::path path_;
    int descriptor_ = -1;    // POSIX
    bool listable_ = false;  // POSIX: opened for reading, not only as a place
};

#ifndef _WIN32
// The first symbolic link on the way to path, path itself included, that the opens do not
// follow: one that anyone but this player (or the administrator) could have made, or, with
// Links::Refuse, one at path itself. Empty when there is none.
[[nodiscard]] std::filesystem::path linkNotFollowed(const std::filesystem::path& path, Links links);
#endif

// Makes folder and every folder above it that is missing, each with permission bits mode (less
// the process's mask) from the start (on Windows as its parent's).
void makeFolders(const std::filesystem::path& folder, std::uint32_t mode, std::error_code& error);
// Removes the file (or link) at path itself; a file already gone is no failure. This and the
// two below reach path's folder as OpenFolder does.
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
