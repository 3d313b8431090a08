#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "listing/walk/Unit_Function.h"
#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::DescribeMismatch;
using testing::FixtureTree;
using testing::RunInChild;

// Builds a chain of `levels` directories "s" below `start`. Every level holds "f.txt"; the first
// and every `branchEvery`-th level also "t/t.txt", which sorts after "s" and so is met only on
// the way back up. Returns the chain's files as listed when its first level is reached as
// `firstLevel`.
bool HasBranch(std::size_t depth, std::size_t branchEvery) {
    return depth == 1 || depth % branchEvery == 0;
}

std::vector<std::string> BuildChain(const FixtureTree& tree, std::string_view start,
                                    std::size_t levels, std::size_t branchEvery,
                                    const std::string& firstLevel) {
    tree.nest(start, levels, "s", [branchEvery](int directory, std::size_t depth) {
        testing::TouchAt(directory, "f.txt");
        if (!HasBranch(depth, branchEvery)) return;
        testing::MkdirAt(directory, "t");
        const int branch = openat(directory, "t", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (branch < 0) throw std::runtime_error("cannot open a branch of the chain");
        testing::TouchAt(branch, "t.txt");
        close(branch);
    });
    std::vector<std::string> expected;
    std::vector<std::string> branches;
    std::string level = firstLevel;
    for (std::size_t depth = 1; depth <= levels; ++depth) {
        expected.push_back(level + "/f.txt");
        if (HasBranch(depth, branchEvery)) branches.push_back(level + "/t/t.txt");
        level += "/s";
    }
    expected.insert(expected.end(), branches.rbegin(), branches.rend());
    return expected;
}

// Runs the tree scan in a child whose descriptor limit is `descriptorLimit` (0: unchanged) and
// reports how its listing differs from `expected`, or that it left descriptors open.
std::string ScanWithDescriptorLimit(const std::string& directory,
                                    const std::vector<std::string>& expected,
                                    rlim_t descriptorLimit) {
    const testing::ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (descriptorLimit != 0) {
            const rlimit limit{descriptorLimit, descriptorLimit};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return "cannot lower the descriptor limit";
        }
        const std::size_t openBefore = testing::OpenDescriptorCount();
        const std::string mismatch = DescribeMismatch(testing::ScanTreePaths(directory), expected);
        if (!mismatch.empty()) return mismatch;
        const std::size_t openAfter = testing::OpenDescriptorCount();
        if (openAfter != openBefore) {
            return "descriptors open before the scan " + std::to_string(openBefore) + ", after " +
                   std::to_string(openAfter);
        }
        return {};
    });
    if (outcome.timedOut) return "the scan did not finish";
    if (!outcome.exitedNormally) {
        return "the scanning child failed (signal " + std::to_string(outcome.signal) + ") " +
               outcome.output;
    }
    return outcome.output;
}

// The paths of this chain pass PATH_MAX by far, and one descriptor per level would pass the
// descriptor limit: the scan must find every file all the same.
TEST(ScanLimits, FiveThousandLevelsDeep) {
    FixtureTree tree;
    const std::vector<std::string> expected = BuildChain(tree, "", 5000, 1000, tree.path("s"));
    ASSERT_GT(expected[4999].size(), 2u * PATH_MAX);
    for (const rlim_t limit : {rlim_t{0}, rlim_t{64}}) {
        SCOPED_TRACE("descriptor limit " + std::to_string(limit));
        EXPECT_EQ(ScanWithDescriptorLimit(tree.root(), expected, limit), "");
    }
}

// When the walk climbs back up a chain it entered through a link, ".." leads to the link's
// target's parent, not to where the walk came from; the siblings after the link must still be
// those of the directory that holds the link.
TEST(ScanLimits, DeepChainReachedThroughALink) {
    FixtureTree tree;
    tree.build({"outside/outside_only.txt", "scanned/a.txt", "scanned/entry -> ../outside/s",
                "scanned/m/m.txt", "scanned/zz.txt"});
    std::vector<std::string> expected = {tree.path("scanned/a.txt")};
    const std::vector<std::string> chain =
        BuildChain(tree, "outside", 1500, 300, tree.path("scanned/entry"));
    expected.insert(expected.end(), chain.begin(), chain.end());
    expected.push_back(tree.path("scanned/m/m.txt"));
    expected.push_back(tree.path("scanned/zz.txt"));
    for (const rlim_t limit : {rlim_t{0}, rlim_t{64}}) {
        SCOPED_TRACE("descriptor limit " + std::to_string(limit));
        EXPECT_EQ(ScanWithDescriptorLimit(tree.path("scanned"), expected, limit), "");
    }
}

// A directory that cannot be opened for want of a descriptor is not passed over as if it were
// gone: with one to spare it is opened once another closes, and with none the scan says that it
// is incomplete.
TEST(ScanLimits, OutOfDescriptorsIsNeverReportedAsComplete) {
    FixtureTree tree;
    std::vector<std::string> full = {tree.path("0.txt")};
    for (int directory = 100; directory < 160; ++directory) {
        const std::string name = std::to_string(directory);
        tree.touch(name + "/f.txt");
        tree.touch(name + "/deeper/g.txt");
        full.push_back(tree.path(name + "/deeper/g.txt"));
        full.push_back(tree.path(name + "/f.txt"));
    }
    tree.touch("0.txt");
    struct Row {
        rlim_t spare;  // descriptors beyond those open before the scan
        ScanOutcome outcome;
        std::vector<std::string> listed;
    };
    const Row rows[] = {
        {1, ScanOutcome::Incomplete, {tree.path("0.txt")}},
        {2, ScanOutcome::Listed, full},
        {3, ScanOutcome::Listed, full},
    };
    for (const Row& row : rows) {
        for (const std::size_t threads : {1, 2, 8}) {
            SCOPED_TRACE(std::to_string(row.spare) + " spare, " + std::to_string(threads) +
                         " threads");
            const testing::ChildOutcome outcome = RunInChild([&]() -> std::string {
                const std::size_t open = testing::OpenDescriptorCount();
                const std::string lowered = testing::LeaveDescriptors(
                    row.spare, [&] { testing::ScanTreePaths(tree.root()); });
                if (!lowered.empty()) return lowered;
                FileList list;
                const ScanOutcome result = WalkDirectory(tree.root(), list, FileMask("*.*"),
                                                         WalkDepth::WholeTree, {}, {}, threads);
                if (result != row.outcome) {
                    return "outcome " + std::to_string(static_cast<int>(result));
                }
                if (testing::OpenDescriptorCount() != open) return "descriptors left open";
                return DescribeMismatch(testing::Paths(list), row.listed);
            });
            EXPECT_TRUE(outcome.exitedNormally) << outcome.output;
            EXPECT_EQ(outcome.output, "");
        }
    }
}

constexpr uid_t kNobody = 65534;

// Root reads every directory whatever its mode, so a root test process scans as nobody.
std::string BecomeUnprivileged() {
    if (geteuid() != 0) return {};
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
        return "cannot drop to an unprivileged user";
    }
    return {};
}

TEST(ScanLimits, UnreadableDirectoryContributesNothing) {
    FixtureTree tree;
    tree.build({"a.txt", "locked/secret.txt", "locked/inner/deep.txt", "m/m.txt", "nolist/x.txt",
                "z.txt", "locked-link -> locked"});
    for (const char* directory : {"", "m"}) tree.chmod(directory, 0755);
    tree.chmod("locked", 0);
    tree.chmod("nolist", 0311);
    const std::string root = tree.root();

    const testing::ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (std::string failure = BecomeUnprivileged(); !failure.empty()) return failure;
        if (access(root.c_str(), X_OK) != 0) return "fixture not reachable";
        if (access((root + "/locked").c_str(), R_OK) == 0) return "locked is still readable";
        std::vector<std::string> listed = testing::ScanTreePaths(root);
        listed.push_back("|");
        for (std::string& path : testing::ScanFlatPaths(root)) listed.push_back(std::move(path));
        listed.push_back("|");
        for (std::string& path : testing::ScanTreePaths(root + "/locked"))
            listed.push_back(std::move(path));
        return testing::EncodePaths(listed);
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    if (outcome.output == "fixture not reachable") {
        GTEST_SKIP() << "the temporary directory is not reachable for an unprivileged user";
    }
    std::vector<std::string> expected = tree.paths({"a.txt", "m/m.txt", "z.txt"});
    expected.push_back("|");
    for (const std::string& path : tree.paths({"a.txt", "z.txt"})) expected.push_back(path);
    expected.push_back("|");
    EXPECT_EQ(testing::DecodePaths(outcome.output), expected) << outcome.output;
}

TEST(ScanLimits, DirectoryThatIsNotThereContributesNothing) {
    FixtureTree tree;
    tree.build({"file.txt", "broken -> gone", "pipe |"});
    for (const std::string name : {"gone", "file.txt", "broken", "pipe", "file.txt/x"}) {
        SCOPED_TRACE(name);
        const testing::ChildOutcome outcome = RunInChild(
            [&] {
                return testing::EncodePaths(testing::ScanTreePaths(tree.path(name))) + "|" +
                       testing::EncodePaths(testing::ScanFlatPaths(tree.path(name)));
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(outcome.exitedNormally);
        EXPECT_EQ(outcome.output, "|");
    }
}

// A directory removed while the scan runs is passed over; the others are listed in full.
TEST(ScanLimits, DirectoryVanishingDuringTheScan) {
    FixtureTree tree;
    std::vector<std::string> vanishing;
    for (int file = 0; file < 3000; ++file) {
        const std::string name = "m/f" + std::to_string(file);
        tree.touch(name);
        vanishing.push_back(tree.path(name));
    }
    std::sort(vanishing.begin(), vanishing.end());
    tree.build({"a/a.txt", "z/z.txt", "z/deeper/y.txt"});
    bool removed = false;
    FileList list;
    ScanDirectoryTree(tree.root(), list, "*.*", [&](std::size_t) {
        if (removed) return;
        removed = true;
        tree.remove("m");
    });
    ASSERT_TRUE(removed);
    std::vector<std::string> others;
    std::vector<std::string> fromVanished;
    for (const std::string& path : testing::Paths(list)) {
        (path.starts_with(tree.path("m/")) ? fromVanished : others).push_back(path);
    }
    EXPECT_EQ(others, tree.paths({"a/a.txt", "z/deeper/y.txt", "z/z.txt"}));
    std::sort(fromVanished.begin(), fromVanished.end());
    EXPECT_TRUE(std::includes(vanishing.begin(), vanishing.end(), fromVanished.begin(),
                              fromVanished.end()));
}

// Each level's "next" leads to the following level through six links in a row, so a path of a
// few such levels passes more links than one lookup may follow; every level must be reached all
// the same. The empty "a" sorts first, so "next" is opened by its path rather than from its
// parent.
TEST(ScanLimits, RoutesThroughMoreLinksThanOneLookupFollows) {
    constexpr int kLevels = 12;
    FixtureTree tree;
    auto level = [](int number) { return "scan/d" + std::to_string(100 + number); };
    auto hop = [](int number, int step) {
        return "hops/h" + std::to_string(100 + number) + "-" + std::to_string(step);
    };
    for (int number = 0; number < kLevels; ++number) {
        tree.touch(level(number) + "/f.txt");
        tree.mkdirs(level(number) + "/a");
        if (number + 1 == kLevels) continue;
        tree.symlink(tree.path(level(number + 1)), hop(number, 0));
        for (int step = 1; step < 6; ++step) {
            tree.symlink(tree.path(hop(number, step - 1)), hop(number, step));
        }
        tree.symlink(tree.path(hop(number, 5)), level(number) + "/next");
    }
    std::vector<std::string> expected;
    std::string chain = level(0);
    for (int number = 0; number < kLevels; ++number) {
        expected.push_back(tree.path(chain + "/f.txt"));
        chain += "/next";
    }
    for (int number = 1; number < kLevels; ++number) {
        expected.push_back(tree.path(level(number) + "/f.txt"));
    }
    EXPECT_EQ(ScanWithDescriptorLimit(tree.path("scan"), expected, 0), "");
}

}  // namespace
}  // namespace kobrana
