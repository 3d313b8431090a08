#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fixture_tree.h"
#include "forked_child.h"
#include "scan_support.h"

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

TEST(ScanLinks, LinkToDirectoryIsEnteredByTheTreeScanOnly) {
    FixtureTree tree;
    tree.build({"real/f.txt", "real/sub/g.txt", "ln -> real", "ln2 -> real", "file.txt",
                "lf -> file.txt", "broken -> nowhere"});
    tree.symlink(tree.path("real/sub"), "abs");
    EXPECT_EQ(ScanTreePaths(tree.root()),
              tree.paths({"abs/g.txt", "broken", "file.txt", "lf", "ln/f.txt", "ln/sub/g.txt",
                          "ln2/f.txt", "ln2/sub/g.txt", "real/f.txt", "real/sub/g.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.root()), tree.paths({"broken", "file.txt", "lf"}));
}

TEST(ScanLinks, LinkedTopDirectoryIsScanned) {
    FixtureTree tree;
    tree.build({"real/f.txt", "real/sub/g.txt", "ln -> real"});
    EXPECT_EQ(ScanTreePaths(tree.path("ln")), tree.paths({"ln/f.txt", "ln/sub/g.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.path("ln/")), tree.paths({"ln/f.txt"}));
}

// Links back up the tree are not followed again, so each file appears once per path that
// does not pass through the same directory twice. Only the current descent counts: a directory
// left behind may be entered again through another link.
TEST(ScanLinks, LoopsEndAndListEachLegitimatePathOnce) {
    FixtureTree tree;
    tree.build({"a/fa.txt", "a/b/fb.txt", "a/b/up -> ..", "a/b/top -> ../..", "self -> .", "x/fx",
                "x/toy -> ../y", "y/fy", "y/tox -> ../x"});
    tree.symlink(tree.root(), "a/b/abs");
    EXPECT_EQ(ScanInChild(tree.root(), true),
              tree.paths({"a/b/fb.txt", "a/fa.txt", "x/fx", "x/toy/fy", "y/fy", "y/tox/fx"}));
    EXPECT_EQ(ScanInChild(tree.path("a/b/up"), true),
              tree.paths({"a/b/up/b/abs/x/fx", "a/b/up/b/abs/x/toy/fy", "a/b/up/b/abs/y/fy",
                          "a/b/up/b/abs/y/tox/fx", "a/b/up/b/fb.txt", "a/b/up/b/top/x/fx",
                          "a/b/up/b/top/x/toy/fy", "a/b/up/b/top/y/fy", "a/b/up/b/top/y/tox/fx",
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
