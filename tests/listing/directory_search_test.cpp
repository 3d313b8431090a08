#include "listing/directory_search.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "directory_entries.h"
#include "fixture_tree.h"

namespace kobrana {
namespace {

using testing::EntriesOf;
using testing::FixtureTree;

TEST(DirectorySearch, EntriesEndWhenTheCallerSaysSo) {
    FixtureTree tree;
    for (int i = 0; i < 100; ++i) tree.touch(std::to_string(i));
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    int seen = 0;
    root->forEachEntry([&seen](std::string_view, EntryKind) { return ++seen < 10; });
    EXPECT_EQ(seen, 10);
}

TEST(DirectorySearch, ReadsLargeDirectoriesWhole) {
    FixtureTree tree;
    for (int i = 0; i < 6000; ++i) tree.touch(std::to_string(i) + ".f");
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    const std::map<std::string, EntryKind> entries = EntriesOf(*root);
    EXPECT_EQ(entries.size(), 6000u);
    EXPECT_EQ(entries.count("5999.f"), 1u);
}

}  // namespace
}  // namespace kobrana
