// OpenFolder on Windows: its names are reached through its path, as the rest of the table's
// files are there, each opened as itself with its final path checked, so that no link below the
// program's folder is followed. Journals of players' own names are not used there.

#include "scores/file_io.h"

#ifdef _WIN32

#include <utility>

namespace tavlora::scores {

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(-1), listable_(false) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    path_ = std::move(other.path_);
    return *this;
}

OpenFolder::~OpenFolder() = default;

bool OpenFolder::isOpen() const {
    return !path_.empty();
}

OpenFolder OpenFolder::open(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    OpenFolder opened;
    opened.path_ = folder.empty() ? std::filesystem::path(".") : folder;
    return opened;
}

bool OpenFolder::has(const std::filesystem::path& name, std::error_code& error) const {
    return somethingAt(path_ / name, error);
}

FileDescriptor OpenFolder::create(const std::filesystem::path& name, std::uint32_t mode,
                                  std::error_code& error) const {
    return FileDescriptor::create(path_ / name, mode, error);
}

void OpenFolder::remove(const std::filesystem::path& name, std::error_code& error) const {
    removeFile(path_ / name, error);
}

void OpenFolder::flush(const FileDescriptor* fallback, std::error_code& error) const {
    flushFolder(path_, fallback, error);
}

bool OpenFolder::othersMayWrite(std::error_code& error) const {
    error.clear();
    return false;  // journals of players' own names are looked for on Linux alone
}

std::vector<std::filesystem::path> OpenFolder::namesStartingWith(std::string_view /*prefix*/,
                                                                 bool& listed) const {
    listed = false;  // nobody else holds a name there
    return {};
}

}  // namespace tavlora::scores

#endif
