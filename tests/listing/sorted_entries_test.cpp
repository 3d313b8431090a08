#include "listing/walk/sorted_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "tests/listing/fixture_tree.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;

struct Sorted {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::uint32_t>> subdirectories;  // with the files before
};

Sorted ReadSorted(const std::string& directory, SortedEntries& entries) {
    std::optional<OpenDirectory> opened = OpenDirectory::openPath(directory);
    EXPECT_TRUE(opened);
    TextStore store;
    const FileMask mask("*");
    EXPECT_TRUE(entries.read(*opened, {store, mask}, {}));
    std::vector<TextSpan> spans(entries.fileCount());
    entries.placeFiles(spans.data());
    Sorted sorted;
    for (const TextSpan& span : spans) sorted.files.emplace_back(store.text(span));
    for (std::size_t index = 0; index < entries.subdirectoryCount(); ++index) {
        const SortedEntries::Subdirectory subdirectory = entries.subdirectory(index);
        sorted.subdirectories.emplace_back(subdirectory.shownName, subdirectory.filesBefore);
    }
    return sorted;
}

// A directory's counts are 32 bits wide: one of more entries than allowed fails as memory does,
// rather than listing wrongly, and one of as many lists as any other. The limit stands in for
// the four billion entries no test can make.
TEST(SortedEntries, MoreEntriesThanAllowedEndTheReadAsMemoryRunningOut) {
    FixtureTree tree;
    tree.build({"b.txt", "A.txt", "c.txt", "B/"});
    {
        SortedEntries entries(3);
        std::optional<OpenDirectory> opened = OpenDirectory::openPath(tree.root());
        ASSERT_TRUE(opened);
        TextStore store;
        const FileMask mask("*");
        EXPECT_THROW(entries.read(*opened, {store, mask}, {}), std::bad_alloc);
    }
    SortedEntries entries(4);
    const Sorted sorted = ReadSorted(tree.root(), entries);
    EXPECT_EQ(sorted.files, (std::vector<std::string>{"A.txt", "b.txt", "c.txt"}));
    ASSERT_EQ(sorted.subdirectories.size(), 1u);
    EXPECT_EQ(sorted.subdirectories[0], (std::pair<std::string, std::uint32_t>{"B", 1}));
}

// Names of files that sort as they are, of files with a key of their own and of subdirectories
// come from different places, and a directory of more than one batch merges several runs of the
// first: together they sort as one.
TEST(SortedEntries, FilesOfEveryKindAndSubdirectoriesSortTogether) {
    FixtureTree tree;
    std::vector<std::string> expectedFiles;
    // More than one batch, but few enough to make quickly under Wine.
    constexpr int kFiles = 9000;
    for (int number = 0; number < kFiles; ++number) {
        tree.touch("f" + std::to_string(number * 7919 % kFiles));
    }
    for (int number = 0; number < kFiles; ++number) {
        expectedFiles.push_back("f" + std::to_string(number));
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    // Names that differ in more than case, for file systems that ignore it.
    tree.build({"é", "É1", "e", "f1000 dir/", "F1_/"});
    SortedEntries entries;
    const Sorted sorted = ReadSorted(tree.root(), entries);
    // By their upper-cased code points: "E" < "F…" < "É" < "É1".
    std::vector<std::string> expected = {"e"};
    expected.insert(expected.end(), expectedFiles.begin(), expectedFiles.end());
    expected.insert(expected.end(), {"é", "É1"});
    EXPECT_EQ(sorted.files, expected);
    const auto filesBefore = [&](const std::string& name) {
        return static_cast<std::uint32_t>(std::count_if(
            expected.begin(), expected.end(),
            [&](const std::string& file) { return testing::ComesBeforeInAsciiOrder(file, name); }));
    };
    ASSERT_EQ(sorted.subdirectories.size(), 2u);
    EXPECT_EQ(sorted.subdirectories[0],
              (std::pair<std::string, std::uint32_t>{"f1000 dir", filesBefore("f1000 dir")}));
    EXPECT_EQ(sorted.subdirectories[1],
              (std::pair<std::string, std::uint32_t>{"F1_", filesBefore("F1_")}));
    // After "e", "f0" and every name that begins "f1", which a digit continues.
    EXPECT_EQ(sorted.subdirectories[1].second, 3u + 1110u);
}

}  // namespace
}  // namespace kobrana
