/*
 * Gives a test a folder of its own on disk, and reads and writes whole files byte for byte. A
 * folder that cannot be made and a file that cannot be opened raise exceptions, so a test does not
 * run on without its data.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

namespace tavlora::testing {

// A fresh program folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
#ifdef _WIN32
        // A new folder of a random name: making it fails when the name is taken.
        std::random_device seed;
        std::mt19937_64 names(seed());
        // path_ stays empty until a folder has been made, so it both ends the loop and tells
        // success from 100 failed tries.
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() /
                ("tavlora-" + std::to_string(names() % 1000000000));
            std::error_code error;
            // For a folder that already exists this returns false without an error, so only a true
            // result proves the folder new and thus ours to delete later.
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            throw std::runtime_error("could not make a temporary folder in " +
                                     std::filesystem::temp_directory_path().string());
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "tavlora-XXXXXX").string();
        // mkdtemp writes the name it chose over the six X's, so the buffer must be writable and
        // names the folder only after the call.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("could not make a temporary folder from " + pattern);
        }
        path_ = pattern;
#endif
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        // The overload with an error code is needed here: an exception leaving a destructor would
        // end the test program.
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const {
        return path_;
    }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps Windows from turning each \n into \r\n, which would shift every later
    // byte.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("could not write " + file.string());
    }
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("could not read " + file.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tavlora::testing
