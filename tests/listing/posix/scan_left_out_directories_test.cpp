/*
 * Checks that a scan leaves out the directories its mask excludes, at every level and through
 * links. The first test also has the kernel count directory opens: the watches are set after the
 * fixture is built and before the scan, so that the scan's opens are what is counted. The other
 * tests compare listed paths alone.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/listing/fixture_tree.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;
using testing::ScanTreePaths;

// Counts the times directories are opened, as the kernel reports them: root opens them as
// anyone does, so this proves a directory was never read where permissions could not.
class OpenWatch {
  public:
    // Non-blocking, so that the read in opens() fails once the queue is empty instead of waiting
    // for another event.
    OpenWatch() : descriptor_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // A watch on a directory reports opens of its entries as well as of the directory itself.
    bool watch(const std::string& directory) {
        return descriptor_ >= 0 && inotify_add_watch(descriptor_, directory.c_str(), IN_OPEN) >= 0;
    }
    // Reading takes events off the queue, so a second call counts only what was opened since the
    // first.
    int opens() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(descriptor_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                // A record is followed by `len` bytes of name, so the distance to the next one
                // varies.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

  private:
    int descriptor_;
};

TEST(ScanLeftOutDirectories, AreNeverOpenedAtAnyLevel) {
    FixtureTree tree;
    tree.build({".git/config", ".git/objects/x", "a.txt", "a.tmp", "src/.GIT/HEAD", "src/b.c",
                "src/deep/.git/y", "src/deep/c.c", "git/d.txt"});
    OpenWatch watch;
    for (const char* watched : {".git", "src/.GIT", "src/deep/.git", "src/deep"}) {
        if (!watch.watch(tree.path(watched))) GTEST_SKIP() << "no inotify here";
    }
    // The exclusion ignores case, since src/.GIT is left out too, but it must match the whole
    // name: git/d.txt stays.
    EXPECT_EQ(ScanTreePaths(tree.root(), "*.*;!*.tmp;!.git/"),
              tree.paths({"a.txt", "git/d.txt", "src/b.c", "src/deep/c.c"}));
    // Only src/deep, which the scan lists, was opened.
    EXPECT_EQ(watch.opens(), 1);
}

TEST(ScanLeftOutDirectories, ALinkToALeftOutDirectoryIsLeftOutByItsOwnName) {
    FixtureTree tree;
    tree.build({"store/a.txt", "thumbs/b.jpg", "shown -> thumbs", "@eaDir -> store"});
    // "shown" is entered although its target "thumbs" is excluded, and "@eaDir" is left out
    // although its target "store" is listed.
    EXPECT_EQ(ScanTreePaths(tree.root(), "!thumbs.db;!@eaDir/;!thumbs/"),
              tree.paths({"shown/b.jpg", "store/a.txt"}));
}

TEST(ScanLeftOutDirectories, AMaskOfExclusionsAloneListsEveryOtherFile) {
    FixtureTree tree;
    tree.build(
        {"a.txt", "b.tmp", "Thumbs.db", "c", "@eaDir/x.jpg", "sub/@eaDir/y.jpg", "sub/z.jpg"});
    EXPECT_EQ(ScanTreePaths(tree.root(), "!thumbs.db;!@eaDir/"),
              tree.paths({"a.txt", "b.tmp", "c", "sub/z.jpg"}));
    // Without the directory exclusion the @eaDir files are listed again.
    EXPECT_EQ(
        ScanTreePaths(tree.root(), "!*.tmp"),
        tree.paths({"@eaDir/x.jpg", "a.txt", "c", "sub/@eaDir/y.jpg", "sub/z.jpg", "Thumbs.db"}));
}

}  // namespace
}  // namespace kobrana
