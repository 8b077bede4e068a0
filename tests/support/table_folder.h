#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scores/high_score_file.h"
#include "temp_folder.h"

namespace tavlora::testing {

// A fresh program folder of its own for each test, and the table file in it.
class TableFolderTest : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path dat() const { return scores::highScorePath(folder.path()); }
    void store(const std::string& bytes) const { writeBytes(dat(), bytes); }
    [[nodiscard]] std::string stored() const { return readBytes(dat()); }

    TempFolder folder;
    scores::HighScoreFile file{folder.path()};
};

}  // namespace tavlora::testing
