/*
 * Checks that forEachEntry() gives a directory's entries completely, stops when its callback
 * returns false, and can be nested or repeated. Each case fills a FixtureTree of its own and
 * asserts that the directory opened before using the optional. EntriesOf() gathers a listing by
 * name and fails on a repeated one.
 */
#include "listing/walk/directory_search.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "tests/listing/directory_entries.h"
#include "tests/listing/fixture_tree.h"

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
    // The tenth call returns false, since 10 < 10 does not hold; one more call would leave 11 in
    // the count.
    root->forEachEntry([&seen](std::string_view, EntryKind) { return ++seen < 10; });
    EXPECT_EQ(seen, 10);
}

TEST(DirectorySearch, ReadsLargeDirectoriesWhole) {
    FixtureTree tree;
    for (int i = 0; i < 6000; ++i) tree.touch(std::to_string(i) + ".f");
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    const std::map<std::string, EntryKind> entries = EntriesOf(*root);
    // An exact count also shows that "." and ".." are not given as entries.
    EXPECT_EQ(entries.size(), 6000u);
    EXPECT_EQ(entries.count("5999.f"), 1u);
}

// A read may start another from its callback, and reading a directory again lists it again.
TEST(DirectorySearch, ReadsInsideAnotherReadLeaveBothWhole) {
    FixtureTree tree;
    tree.build({"inner/a", "inner/b"});
    for (int i = 0; i < 3000; ++i)
        tree.touch("a name long enough to fill many reads " + std::to_string(i));
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    const std::optional<OpenDirectory> inner = OpenDirectory::openPath(tree.path("inner"));
    ASSERT_TRUE(root.has_value() && inner.has_value());
    const std::map<std::string, EntryKind> innerEntries = EntriesOf(*inner);
    std::map<std::string, EntryKind> outerEntries;
    root->forEachEntry([&](std::string_view name, EntryKind kind) {
        outerEntries.emplace(std::string(name), kind);
        // The inner directory is read in full inside each outer callback, so any read state the
        // two shared would spoil one of the listings.
        EXPECT_EQ(EntriesOf(*inner), innerEntries);
        return true;
    });
    EXPECT_EQ(innerEntries.size(), 2u);
    // The 3000 files and the directory "inner".
    EXPECT_EQ(outerEntries.size(), 3001u);
    EXPECT_EQ(EntriesOf(*root), outerEntries);
}

}  // namespace
}  // namespace kobrana
