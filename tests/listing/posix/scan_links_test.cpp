#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::DecodePaths;
using testing::EncodePaths;
using testing::FixtureTree;
using testing::RunInChild;
using testing::ScanFlatPaths;
using testing::ScanTreePaths;

// Scans in a child, so that a scan that blocks or recurses without end fails instead of hanging.
std::vector<std::string> ScanInChild(const std::string& directory, bool wholeTree) {
    const testing::ChildOutcome outcome = RunInChild(
        [&] {
            return EncodePaths(wholeTree ? ScanTreePaths(directory) : ScanFlatPaths(directory));
        },
        std::chrono::seconds(10));
    EXPECT_FALSE(outcome.timedOut) << "the scan of " << directory << " did not finish";
    EXPECT_TRUE(outcome.exitedNormally) << "signal " << outcome.signal << ": " << outcome.output;
    return DecodePaths(outcome.output);
}

// A directory reached through a link is entered at the first place in listing order where a link
// leads to it: "abs" takes real/sub, so "ln/sub" (below a link) is not entered again, and "ln2" is
// a second link to "real". The real directories are listed all the same.
TEST(ScanLinks, LinkToDirectoryIsEnteredOnceAndByTheTreeScanOnly) {
    FixtureTree tree;
    tree.build({"real/f.txt", "real/sub/g.txt", "ln -> real", "ln2 -> real", "file.txt",
                "lf -> file.txt", "broken -> nowhere"});
    tree.symlink(tree.path("real/sub"), "abs");
    EXPECT_EQ(ScanTreePaths(tree.root()), tree.paths({"abs/g.txt", "broken", "file.txt", "lf",
                                                      "ln/f.txt", "real/f.txt", "real/sub/g.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.root()), tree.paths({"broken", "file.txt", "lf"}));
}

// The same when the directory is read before the link that leads to it again: "zln" comes after
// "real", and "real/sub" below it has been entered through "abs" already, on any number of
// threads.
TEST(ScanLinks, LinkReachingAReadDirectoryEntersNoneOfItsSubdirectoriesTwice) {
    FixtureTree tree;
    tree.build(
        {"real/f.txt", "real/sub/g.txt", "real/sub2/h.txt", "zln -> real", "abs -> real/sub"});
    const std::vector<std::string> expected =
        tree.paths({"abs/g.txt", "real/f.txt", "real/sub/g.txt", "real/sub2/h.txt", "zln/f.txt",
                    "zln/sub2/h.txt"});
    for (const std::size_t threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        FileList list;
        EXPECT_EQ(WalkDirectory(tree.root(), list, FileMask("*.*"), WalkDepth::WholeTree, {}, {},
                                threads),
                  ScanOutcome::Listed);
        EXPECT_EQ(testing::Paths(list), expected);
    }
}

// One link to a sibling lists the sibling's files under both names, whichever sorts first.
TEST(ScanLinks, LinkToASiblingListsBothPaths) {
    FixtureTree tree;
    tree.build({"a/x.txt", "a/sub/y.txt", "b -> a", "0 -> a"});
    EXPECT_EQ(ScanInChild(tree.root(), true),
              tree.paths({"0/sub/y.txt", "0/x.txt", "a/sub/y.txt", "a/x.txt"}));
    tree.remove("0");
    EXPECT_EQ(ScanInChild(tree.root(), true),
              tree.paths({"a/sub/y.txt", "a/x.txt", "b/sub/y.txt", "b/x.txt"}));
}

std::string TwoDigits(const char* prefix, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d", prefix, number);
    return name;
}

// Each of `levels` sibling directories dNN holds "f.txt" and two links to the next one. Walking
// every route would list 2^levels files; each directory is listed at most twice: where it is, and
// at the first place a link leads to it, all along the chain from d00.
TEST(ScanLinks, LadderOfTwoLinksPerLevelListsEachDirectoryAtMostTwice) {
    constexpr int kLevels = 26;
    FixtureTree tree;
    auto name = [](int level) { return TwoDigits("d", level); };
    for (int level = 0; level < kLevels; ++level) {
        tree.touch(name(level) + "/f.txt");
        if (level + 1 < kLevels) {
            for (const char* link : {"/a", "/b"})
                tree.symlink("../" + name(level + 1), name(level) + link);
        }
    }
    std::vector<std::string> expected;
    std::string chain = name(0);
    for (int level = 1; level < kLevels; ++level) chain += "/a";
    for (int level = kLevels - 1; level >= 0; --level) {
        expected.push_back(tree.path(chain + "/f.txt"));
        if (level > 0) chain.erase(chain.rfind('/'));
    }
    for (int level = 1; level < kLevels; ++level)
        expected.push_back(tree.path(name(level) + "/f.txt"));
    EXPECT_EQ(ScanInChild(tree.root(), true), expected);
}

// Twelve directories that all link to each other: about 10^9 routes, each directory listed at
// most twice.
TEST(ScanLinks, MeshOfDirectoriesLinkingToEachOther) {
    constexpr int kDirectories = 12;
    FixtureTree tree;
    auto name = [](int directory) { return TwoDigits("m", directory); };
    for (int from = 0; from < kDirectories; ++from) {
        tree.touch(name(from) + "/f" + std::to_string(from) + ".txt");
        for (int to = 0; to < kDirectories; ++to) {
            if (to != from) tree.symlink("../" + name(to), name(from) + "/to-" + name(to));
        }
    }
    // From m00 the first link to each directory not yet entered leads on: m00/to-m01/to-m02/...
    // m00 itself was only on the descent then, so its first link place is m01/to-m00.
    std::vector<std::string> expected;
    std::string chain = name(0);
    for (int directory = 0; directory < kDirectories; ++directory) {
        if (directory > 0) chain += "/to-" + name(directory);
        expected.push_back(tree.path(chain + "/f" + std::to_string(directory) + ".txt"));
    }
    for (int directory = 1; directory < kDirectories; ++directory) {
        expected.push_back(tree.path(name(directory) + "/f" + std::to_string(directory) + ".txt"));
        if (directory == 1) expected.push_back(tree.path(name(1) + "/to-" + name(0) + "/f0.txt"));
    }
    EXPECT_EQ(ScanInChild(tree.root(), true), expected);
}

TEST(ScanLinks, LinkedTopDirectoryIsScanned) {
    FixtureTree tree;
    tree.build({"real/f.txt", "real/sub/g.txt", "ln -> real"});
    EXPECT_EQ(ScanTreePaths(tree.path("ln")), tree.paths({"ln/f.txt", "ln/sub/g.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.path("ln/")), tree.paths({"ln/f.txt"}));
}

// Links back up the tree are not followed, and a directory is entered through links only once:
// below "abs", "y" was already entered as "x/toy", and "top" leads where "abs" did.
TEST(ScanLinks, LoopsEnd) {
    FixtureTree tree;
    tree.build({"a/fa.txt", "a/b/fb.txt", "a/b/up -> ..", "a/b/top -> ../..", "self -> .", "x/fx",
                "x/toy -> ../y", "y/fy", "y/tox -> ../x"});
    tree.symlink(tree.root(), "a/b/abs");
    EXPECT_EQ(ScanInChild(tree.root(), true),
              tree.paths({"a/b/fb.txt", "a/fa.txt", "x/fx", "x/toy/fy", "y/fy", "y/tox/fx"}));
    EXPECT_EQ(ScanInChild(tree.path("a/b/up"), true),
              tree.paths({"a/b/up/b/abs/x/fx", "a/b/up/b/abs/x/toy/fy", "a/b/up/b/fb.txt",
                          "a/b/up/fa.txt"}));
}

// Reads the names of the files (not directories) opened in a directory watched by `watch`.
std::vector<std::string> FilesOpened(int watch) {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[65536];
    for (;;) {
        const ssize_t length = read(watch, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_OPEN) != 0 && (event->mask & IN_ISDIR) == 0 && event->len > 0) {
                names.emplace_back(event->name);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

// A FIFO opened for reading would wait for a writer for ever; a device could do anything.
TEST(ScanLinks, SpecialFilesAreListedAndNeverOpened) {
    FixtureTree tree;
    tree.build(
        {"fifo |", "sub/fifo2 |", "broken -> missing", "lfifo -> fifo", "z.txt", "sub/y.txt"});
    tree.socket("sock");
    const bool haveDevice = mknod(tree.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, tree.root().c_str(), IN_OPEN), 0);
    ASSERT_GE(inotify_add_watch(watch, tree.path("sub").c_str(), IN_OPEN), 0);

    std::vector<std::string> flat = tree.paths({"broken", "fifo", "lfifo"});
    if (haveDevice) flat.push_back(tree.path("null"));
    flat.push_back(tree.path("sock"));
    flat.push_back(tree.path("z.txt"));
    std::vector<std::string> whole = flat;
    whole.insert(whole.end() - 1, tree.path("sub/fifo2"));
    whole.insert(whole.end() - 1, tree.path("sub/y.txt"));

    EXPECT_EQ(ScanInChild(tree.root(), false), flat);
    EXPECT_EQ(ScanInChild(tree.root(), true), whole);
    EXPECT_EQ(ScanInChild(tree.path("fifo"), true), std::vector<std::string>{});
    EXPECT_EQ(ScanInChild(tree.path("lfifo"), false), std::vector<std::string>{});
    EXPECT_EQ(FilesOpened(watch), std::vector<std::string>{});
    close(watch);
}

}  // namespace
}  // namespace kobrana
