/*
 * Runs a whole-tree scan in a forked child under a sweep of allocation limits and accepts two
 * endings: the out-of-memory outcome, or a listing that is complete and right. The child reports
 * its verdict as text, and an empty string means the listing matched.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/failing_allocation.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;

// Memory that runs out anywhere in a scan, on a worker or on the calling thread, ends the scan
// with that outcome; it never ends the process.
TEST(ScanMemory, RunningOutOfMemoryEndsTheScanAndNotTheProgram) {
    FixtureTree tree;
    std::vector<std::string> full;
    // Counting from 100 gives every name three digits, so the order of creation is also the sorted
    // order and `full` needs no sort.
    for (int directory = 100; directory < 140; ++directory) {
        for (int file = 100; file < 140; ++file) {
            const std::string path = std::to_string(directory) + "/" + std::to_string(file);
            tree.touch(path);
            full.push_back(tree.path(path));
        }
    }
    const FileMask mask("*.*");
    for (const std::size_t threads : {1, 2, 8}) {
        std::size_t outOfMemory = 0;
        for (const long budget : {0L, 3L, 10L, 30L, 100L, 300L, 1000L, 3000L, 100000L}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(budget) +
                         " allocations");
            const testing::ChildOutcome outcome = testing::RunInChild([&]() -> std::string {
                // Made before the limit is set, so that a budget of 0 runs out inside the scan and
                // not here.
                auto list = std::make_unique<FileList>();
                testing::LimitAllocations(budget);
                const ScanOutcome result =
                    WalkDirectory(tree.root(), *list, mask, WalkDepth::WholeTree, {}, {}, threads);
                // Lifted first, since building the verdict allocates strings and paths of its own.
                testing::UnlimitAllocations();
                if (result == ScanOutcome::OutOfMemory) return "out of memory";
                if (result != ScanOutcome::Listed) return "outcome " + std::to_string(int(result));
                return testing::DescribeMismatch(testing::Paths(*list), full);
            });
            ASSERT_TRUE(outcome.exitedNormally) << "signal " << outcome.signal;
            if (outcome.output == "out of memory") {
                ++outOfMemory;
            } else {
                EXPECT_EQ(outcome.output, "");
            }
        }
        // Of the nine budgets at least five must fail and at least one must succeed, so both
        // endings are seen for each thread count.
        EXPECT_GE(outOfMemory, 5u);
        EXPECT_LT(outOfMemory, 9u);
    }
}

}  // namespace
}  // namespace kobrana
