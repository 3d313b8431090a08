#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_tree.h"
#include "fuse_tree.h"
#include "listing/directory_walk.h"
#include "scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;
using testing::FuseTree;

constexpr std::size_t kThreadCounts[] = {1, 2, 3, 8, 32};

// Some FUSE and network file systems give different directories one inode. A real subdirectory
// is read as itself all the same; only a link to one of them may stand for the other.
TEST(ScanFuse, DirectoriesSharingAnInodeAreEachReadAsThemselves) {
    FixtureTree tree;
    const FuseTree fuse(
        tree.root(), {"dir:/a:4242", "file:/a/a.txt", "dir:/b:4242", "file:/b/b.txt", "dir:/c:77",
                      "dir:/c/d:4242", "file:/c/d/d.txt", "file:/z.txt"});
    if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
    const std::string& root = fuse.root();
    const std::vector<std::string> expected = {root + "/a/a.txt", root + "/b/b.txt",
                                               root + "/c/d/d.txt", root + "/z.txt"};
    for (const std::size_t threads : kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        FileList list;
        EXPECT_EQ(WalkDirectory(root, list, FileMask("*.*"), WalkDepth::WholeTree, {}, {}, threads),
                  ScanOutcome::Listed);
        EXPECT_EQ(testing::DescribeMismatch(testing::Paths(list), expected), "");
    }
}

}  // namespace
}  // namespace kobrana
