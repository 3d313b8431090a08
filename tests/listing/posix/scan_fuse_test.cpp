#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/fuse_tree.h"
#include "tests/listing/scan_support.h"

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

// A read that hangs, as on a dead mount, must not hold whoever asked for the stop: the walk returns
// long before the read ends, and the worker held in it ends on its own once the read does.
TEST(ScanFuse, AStopAnswersWhileAReadHangs) {
    constexpr auto kHang = std::chrono::seconds(10);
    const std::size_t openBefore = testing::OpenDescriptorCount();
    {
        FixtureTree tree;
        FuseTree fuse(tree.root(), {"dir:/a:10", "file:/a/a.txt", "dir:/b:11", "file:/b/b.txt",
                                    "slow:/b:" + std::to_string(kHang.count())});
        if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
        for (const std::size_t threads : {1, 2, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            std::stop_source stop;
            std::chrono::steady_clock::time_point asked;
            std::jthread user([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                asked = std::chrono::steady_clock::now();
                stop.request_stop();
            });
            FileList list;
            const ScanOutcome outcome =
                WalkDirectory(fuse.root(), list, FileMask("*.*"), WalkDepth::WholeTree, {},
                              stop.get_token(), threads);
            const auto answered = std::chrono::steady_clock::now();
            user.join();
            EXPECT_EQ(outcome, ScanOutcome::Stopped);
            EXPECT_LT(answered - asked, kHang / 4);
            EXPECT_TRUE(list.empty());
        }
    }
    // The mount is gone, so the hanging reads failed and their workers closed what they held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testing::OpenDescriptorCount() != openBefore &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(testing::OpenDescriptorCount(), openBefore);
}

}  // namespace
}  // namespace kobrana
