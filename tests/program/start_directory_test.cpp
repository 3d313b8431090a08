// The directory a window starts with: what the command line names, or the folder of a file.
#include "program/start_directory.h"

#include <gtest/gtest.h>

#include "tests/listing/fixture_tree.h"

namespace kobrana::program {
namespace {

using testing::FixtureTree;

TEST(StartDirectory, AFileChoosesItsFolderAndOnlyADirectoryThatOpensIsSaidToOpen) {
    FixtureTree tree;
    tree.build({"sub/photo.jpg", "名字/文件.txt"});
    struct Row {
        std::string given;
        std::string chosen;
        bool opens;
    };
    const Row rows[] = {
        {tree.path("sub"), tree.path("sub"), true},
        {tree.path("sub/photo.jpg"), tree.path("sub"), true},
        {tree.path("名字/文件.txt"), tree.path("名字"), true},
        {tree.path("missing"), tree.path("missing"), false},
        {tree.path("sub/missing.jpg"), tree.path("sub/missing.jpg"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given);
        EXPECT_EQ(DirectoryToChoose(row.given), row.chosen);
        EXPECT_EQ(DirectoryOpens(row.chosen), row.opens);
    }
}

}  // namespace
}  // namespace kobrana::program
