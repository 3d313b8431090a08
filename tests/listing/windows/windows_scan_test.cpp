#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/listing/fixture_tree.h"
#include "tests/listing/scan_support.h"
#include "tests/listing/windows/linked_tree.h"

namespace kobrana {
namespace {

using testing::FixtureTree;
using testing::LinkedTree;
using testing::ScanFlatPaths;
using testing::ScanTreePaths;

// A link back up the descent is never entered; a link to a sibling lists the sibling's files a
// second time, under the link's name, as on Linux.
TEST(WindowsScan, LinkLoopsEndAndASiblingLinkListsBothNames) {
    const LinkedTree tree;
    const std::vector<std::string> expected = {tree.path("a\\sub\\y.txt"), tree.path("a\\x.txt"),
                                               tree.path("b\\sub\\y.txt"), tree.path("b\\x.txt"),
                                               tree.path("c\\z.txt")};
    EXPECT_EQ(ScanTreePaths(tree.root()), expected);
    EXPECT_EQ(ScanFlatPaths(tree.root()), std::vector<std::string>{});
}

TEST(WindowsScan, TrailingSeparatorsAndTheExtendedPrefixGiveTheSamePaths) {
    FixtureTree tree;
    tree.build({"a.txt", "sub/b.txt"});
    const std::vector<std::string> expected = tree.paths({"a.txt", "sub\\b.txt"});
    for (const std::string& directory :
         {tree.root(), tree.root() + "\\", tree.root() + "/", tree.root() + "\\\\",
          "\\\\?\\" + tree.root(), "\\\\?\\" + tree.root() + "\\"}) {
        SCOPED_TRACE(directory);
        EXPECT_EQ(ScanTreePaths(directory), expected);
    }
}

TEST(WindowsScan, NamesEndingInADotOrABlankAreListedAndEntered) {
    FixtureTree tree;
    tree.build({"dot./f.", "blank /g ", "h. .", "plain.txt"});
    EXPECT_EQ(ScanTreePaths(tree.root()),
              tree.paths({"blank \\g ", "dot.\\f.", "h. .", "plain.txt"}));
    EXPECT_EQ(ScanTreePaths(tree.path("dot.")), tree.paths({"dot.\\f."}));
}

// Paths past MAX_PATH, and a tree a few thousand characters deep, list completely: each
// directory is read through an extended-length path, shown without its prefix. Kept under
// 4,096 characters with room to spare: under Wine a path ends at Linux's limit.
TEST(WindowsScan, PathsOverMaxPathAndThousandsOfCharactersDeep) {
    FixtureTree tree;
    const std::string level(60, 'n');
    std::string relative;
    std::vector<std::string> expected;
    for (int depth = 1; depth <= 50; ++depth) {
        relative += (relative.empty() ? "" : "/") + level;
        if (depth % 10 == 0) {
            tree.touch(relative + "/at" + std::to_string(depth) + ".txt");
        }
    }
    for (int depth = 10; depth <= 50; depth += 10) {
        std::string path = tree.root();
        for (int i = 0; i < depth; ++i) path += "\\" + level;
        expected.push_back(path + "\\at" + std::to_string(depth) + ".txt");
    }
    ASSERT_GT(expected.back().size(), 3000u);
    EXPECT_EQ(testing::DescribeMismatch(ScanTreePaths(tree.root()), expected), "");
}

// The system's matching would also match the 8.3 short names, such as LONGFI~1.TEX; the core's
// own mask never sees them.
TEST(WindowsScan, ShortNamesNeverMatch) {
    FixtureTree tree;
    tree.build({"longfilename.text", "another long name.jpeg"});
    for (const std::string mask : {"*.tex", "*.jpe", "LONGFI~1.*", "*~*", "????????.???"}) {
        SCOPED_TRACE(mask);
        EXPECT_EQ(ScanFlatPaths(tree.root(), mask), std::vector<std::string>{});
    }
    EXPECT_EQ(ScanFlatPaths(tree.root(), "*.text"), tree.paths({"longfilename.text"}));
}

// Windows names are UTF-16, in which a surrogate may stand alone; such a directory is entered by
// its own name and shown with U+FFFD. Wine keeps names as UTF-8 and refuses such a name.
TEST(WindowsScan, ADirectoryNamedWithALoneSurrogateIsEnteredAndShownWithAReplacement) {
    FixtureTree tree;
    try {
        tree.touch("sur\xED\xA0\x80/inner.txt");  // WTF-8 of a lone high surrogate
    } catch (const std::runtime_error& refused) {
        GTEST_SKIP() << "the file system refuses a lone surrogate in a name: " << refused.what();
    }
    EXPECT_EQ(ScanTreePaths(tree.root()), tree.paths({"sur\xEF\xBF\xBD\\inner.txt"}));
}

// A relative directory is found from the current one and its paths are shown as it was given.
TEST(WindowsScan, ARelativeDirectoryIsListedFromTheCurrentDirectory) {
    FixtureTree tree;
    tree.build({"sub/a.txt", "sub/deeper/b.txt"});
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(testing::FileSystemPath(tree.root()));
    const std::vector<std::string> listed = ScanTreePaths("sub");
    const std::vector<std::string> fromDot = ScanTreePaths(".\\sub\\");
    std::filesystem::current_path(before);
    EXPECT_EQ(listed, (std::vector<std::string>{"sub\\a.txt", "sub\\deeper\\b.txt"}));
    EXPECT_EQ(fromDot, (std::vector<std::string>{".\\sub\\a.txt", ".\\sub\\deeper\\b.txt"}));
}

}  // namespace
}  // namespace kobrana
