#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "listing/walk/Unit_Function.h"
#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;

TEST(ScanStop, AStopAskedForBeforeTheScanListsNothing) {
    FixtureTree tree;
    tree.build({"a.txt", "sub/b.txt"});
    std::stop_source stop;
    stop.request_stop();
    for (const bool wholeTree : {false, true}) {
        SCOPED_TRACE(wholeTree ? "tree" : "flat");
        FileList list;
        list.append("/kept");
        const ScanOutcome outcome =
            wholeTree ? ScanDirectoryTree(tree.root(), list, "*.*", {}, stop.get_token())
                      : ScanDirectory(tree.root(), list, "*.*", {}, stop.get_token());
        EXPECT_EQ(outcome, ScanOutcome::Stopped);
        EXPECT_EQ(testing::Paths(list), std::vector<std::string>{"/kept"});
    }
}

// Asks for a stop from a thread of its own, as a window's button would, as soon as the scan
// reports that it has found files, so while the workers read; records on which threads the scan
// reported.
class StopOnFirstFilesFound {
  public:
    ScanProgress progress() {
        return [this](std::size_t filesFound) {
            reportedOn_.push_back(std::this_thread::get_id());
            if (filesFound > 0 && !stop_.stop_requested()) {
                std::jthread([this] { stop_.request_stop(); }).join();
            }
        };
    }
    std::stop_token token() const { return stop_.get_token(); }

    /// Empty when every report came on this thread.
    std::string reportsOffThisThread() const {
        for (const std::thread::id id : reportedOn_) {
            if (id != std::this_thread::get_id()) return "a report came on another thread";
        }
        return reportedOn_.empty() ? "no report at all" : "";
    }

  private:
    std::stop_source stop_;
    std::vector<std::thread::id> reportedOn_;
};

// Empty when `listed` is the first part, and only a part, of `full`.
std::string DescribeIfNotAStrictBeginning(const std::vector<std::string>& listed,
                                          const std::vector<std::string>& full) {
    if (listed.size() >= full.size()) return "listed all " + std::to_string(full.size());
    const std::vector<std::string> beginning(full.begin(),
                                             full.begin() + static_cast<long>(listed.size()));
    return testing::DescribeMismatch(listed, beginning);
}

// 40,000 directories take the workers several times longer to read than the first report of
// files found takes to come; the stop must end the reading there, with the part listed in order.
TEST(ScanStop, StopFromAnotherThreadEndsTheReading) {
    FixtureTree tree;
    const testing::ChildOutcome outcome = testing::RunInChild(
        [&]() -> std::string {
            // In memory the tree is made in a fraction of the time; elsewhere it is made in place.
            if (testing::EnterPrivateMounts().empty()) tree.mountMemoryFileSystem("big");
            tree.mkdirs("big");
            std::vector<std::string> full;
            const int big = open(tree.path("big").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            for (int outer = 100; outer < 300; ++outer) {
                const std::string outerName = std::to_string(outer);
                testing::MkdirAt(big, outerName);
                const int level = openat(big, outerName.c_str(), O_RDONLY | O_DIRECTORY);
                for (int inner = 100; inner < 300; ++inner) {
                    const std::string innerName = std::to_string(inner);
                    testing::MkdirAt(level, innerName);
                    const int leaf = openat(level, innerName.c_str(), O_RDONLY | O_DIRECTORY);
                    testing::TouchAt(leaf, "f");
                    close(leaf);
                    full.push_back(tree.path("big/" + outerName + "/" + innerName + "/f"));
                }
                close(level);
            }
            close(big);
            for (const std::size_t threads : {1, 2}) {
                StopOnFirstFilesFound stopper;
                const std::size_t openBefore = testing::OpenDescriptorCount();
                FileList list;
                const ScanOutcome result =
                    WalkDirectory(tree.path("big"), list, FileMask("*.*"), WalkDepth::WholeTree,
                                  stopper.progress(), stopper.token(), threads);
                if (result != ScanOutcome::Stopped) return "the scan did not say it stopped";
                if (testing::OpenDescriptorCount() != openBefore) return "descriptors left open";
                std::string failure = stopper.reportsOffThisThread();
                if (failure.empty())
                    failure = DescribeIfNotAStrictBeginning(testing::Paths(list), full);
                if (!failure.empty()) return std::to_string(threads) + " threads: " + failure;
            }
            return {};
        },
        std::chrono::seconds(60));
    EXPECT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(outcome.output, "");
}

}  // namespace
}  // namespace kobrana
