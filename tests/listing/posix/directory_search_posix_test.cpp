/*
 * Checks how OpenDirectory opens, lists and identifies directories, against entries made afresh in
 * a FixtureTree by each test. Expected identities come from a plain stat call, so the code under
 * test is not measured by itself. Openings that could block, and the lowering of the descriptor
 * limit, run in a forked child, which reports back a short text for the parent to compare.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "listing/walk/directory_search.h"
#include "tests/listing/directory_entries.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/forked_child.h"

namespace kobrana {
namespace {

using testing::EntriesOf;
using testing::FixtureTree;

constexpr EntryKind kFile = EntryKind::File;
constexpr EntryKind kDirectory = EntryKind::Directory;
constexpr EntryKind kLink = EntryKind::LinkToDirectory;

// stat follows links, so a path that ends in one gives the identity of its target. The device
// number is cut to 32 bits here, the inode number kept in 64.
DirectoryIdentity IdentityOf(const std::string& path) {
    struct stat status;
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return {static_cast<std::uint32_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

// Links to directories are told apart from directories: a scan enters them by another rule.
TEST(DirectorySearch, EntriesSayWhetherTheyLeadToADirectoryAndHow) {
    FixtureTree tree;
    // The target of `broken` is missing and `loop` points at itself, so neither can be resolved,
    // while `to-to-dir` reaches its directory through a second link.
    tree.build({"dir/", "file", "to-dir -> dir", "to-file -> file", "broken -> missing",
                "loop -> loop", "to-to-dir -> to-dir", "pipe |", "\xFF raw"});
    tree.socket("sock");
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    // Only what resolves to a directory is set apart; a FIFO, a socket and a link that leads
    // nowhere all count as files. Whole maps are compared, so an extra entry fails as surely as a
    // missing one.
    EXPECT_EQ(EntriesOf(*root), (std::map<std::string, EntryKind>{{"dir", kDirectory},
                                                                  {"file", kFile},
                                                                  {"to-dir", kLink},
                                                                  {"to-to-dir", kLink},
                                                                  {"to-file", kFile},
                                                                  {"broken", kFile},
                                                                  {"loop", kFile},
                                                                  {"pipe", kFile},
                                                                  {"sock", kFile},
                                                                  {"\xFF raw", kFile}}));
}

// A name's length is taken from the end of its record, whose padding depends on the length: every
// length a name may have, with bytes beyond ASCII, comes back whole, and the slack after it can
// be read.
TEST(DirectorySearch, NamesOfEveryLengthComeBackWhole) {
    FixtureTree tree;
    std::map<std::string, EntryKind> expected;
    for (std::size_t length = 1; length <= 255; ++length) {
        // The lengths differ, so no two names collide even where the letter repeats: 3 and 29 both
        // give 'd'.
        std::string name(length, static_cast<char>('a' + length % 26));
        // Every third length ends in a byte that starts a UTF-8 sequence but has nothing after it:
        // length 3 gives "dd" and 0xE7, which is not valid UTF-8.
        name.back() = length % 3 == 0 ? '\xE7' : 'z';
        tree.touch(name);
        expected.emplace(name, kFile);
    }
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(EntriesOf(*root), expected);
    // Under the address sanitizer a read past the buffer fails the test.
    volatile char lastSlackByte = 0;
    root->forEachEntry([&lastSlackByte](std::string_view name, EntryKind) {
        // Reads the furthest byte of the slack; the volatile target keeps the compiler from
        // dropping a read whose value is unused.
        lastSlackByte = name.data()[name.size() + kNameSlackBytes - 1];
        return true;
    });
}

TEST(DirectorySearch, OpensOnlyDirectories) {
    FixtureTree tree;
    tree.build({"dir/inner/", "file", "to-dir -> dir", "broken -> missing", "pipe |"});
    for (const std::string name : {"missing", "file", "broken", "pipe", "file/x"}) {
        SCOPED_TRACE(name);
        // Opening a FIFO for reading can wait for a writer that never comes, so each name is tried
        // in a child with a ten-second limit.
        const testing::ChildOutcome outcome = testing::RunInChild(
            [&] {
                const bool byPath = OpenDirectory::openPath(tree.path(name)).has_value();
                const bool asChild =
                    OpenDirectory::openPath(tree.root())->openBelow(name).has_value();
                // Both ways of opening must fail: "--" is two refusals, while "opened-" would mean
                // that only the full path was let through.
                return std::string(byPath ? "opened" : "-") + (asChild ? "opened" : "-");
            },
            std::chrono::seconds(10));
        EXPECT_FALSE(outcome.timedOut);
        EXPECT_EQ(outcome.output, "--");
    }
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    const std::optional<OpenDirectory> viaLink = root->openBelow("to-dir");
    ASSERT_TRUE(viaLink.has_value());
    EXPECT_EQ(viaLink->identity(), IdentityOf(tree.path("dir")));
    EXPECT_EQ(EntriesOf(*viaLink), (std::map<std::string, EntryKind>{{"inner", kDirectory}}));
    const std::optional<OpenDirectory> below = root->openBelow("to-dir/inner");
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->identity(), IdentityOf(tree.path("dir/inner")));
}

// The identity is what tells a loop apart, so it must not depend on the way a directory was
// reached.
TEST(DirectorySearch, IdentityIsTheSameThroughALink) {
    FixtureTree tree;
    tree.build({"a/b/", "c/link -> ../a/b"});
    const std::optional<OpenDirectory> b = OpenDirectory::openPath(tree.path("a/b"));
    const std::optional<OpenDirectory> link = OpenDirectory::openPath(tree.path("c/link"));
    ASSERT_TRUE(b && link);
    EXPECT_EQ(b->identity(), link->identity());
    EXPECT_EQ(b->identity(), IdentityOf(tree.path("a/b")));
    // The parent differs, which rules out an identity that is merely the same for everything.
    EXPECT_FALSE(b->identity() == IdentityOf(tree.path("a")));
}

TEST(DirectorySearch, TellsPseudoFileSystemsApart) {
    FixtureTree tree;
    const std::optional<OpenDirectory> fixture = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(fixture.has_value());
    EXPECT_FALSE(fixture->isOnPseudoFileSystem());
    for (const char* pseudo : {"/proc", "/proc/self", "/sys"}) {
        SCOPED_TRACE(pseudo);
        const std::optional<OpenDirectory> directory = OpenDirectory::openPath(pseudo);
        if (!directory) GTEST_SKIP() << pseudo << " is not mounted here";
        EXPECT_TRUE(directory->isOnPseudoFileSystem());
    }
}

TEST(DirectorySearch, TellsWhenDescriptorsRanOut) {
    FixtureTree tree;
    tree.build({"a/"});
    const testing::ChildOutcome outcome = testing::RunInChild([&]() -> std::string {
        const std::optional<OpenDirectory> missing = OpenDirectory::openPath(tree.path("missing"));
        // An ordinary failure must first give Other, so that NoHandlesLeft further down cannot be
        // the answer to every failure.
        if (missing || OpenDirectory::lastOpenFailure() != OpenFailure::Other) {
            return "missing directory";
        }
        // 64 openings cannot fit under 32 descriptors; the limit binds the whole process, hence
        // the child.
        const rlimit limit{32, 32};
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return "cannot lower the limit";
        // Keeps every opened directory alive, so that their descriptors add up until the limit is
        // met.
        std::vector<OpenDirectory> open;
        for (int i = 0; i < 64; ++i) {
            std::optional<OpenDirectory> more = OpenDirectory::openPath(tree.path("a"));
            if (!more) {
                return OpenDirectory::lastOpenFailure() == OpenFailure::NoHandlesLeft
                           ? "ran out"
                           : "other failure";
            }
            open.push_back(std::move(*more));
        }
        return "never ran out";
    });
    EXPECT_EQ(outcome.output, "ran out");
}

}  // namespace
}  // namespace kobrana
