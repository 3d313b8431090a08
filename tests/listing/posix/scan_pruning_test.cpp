/*
 * Checks which mounted directories a scan passes over. The first test puts made-up device numbers
 * to ListsAsNothing; the other two make real bind mounts inside a forked child and scan them. The
 * child sends its listings back as one encoded string, with "|" closing a part, and the parent
 * decodes and compares them. Where private mounts cannot be had, the child returns the reason
 * after "skip: " and the parent skips the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "listing/mask/file_mask.h"
#include "listing/walk/directory_walk.h"
#include "listing/walk/file_list.h"
#include "listing/walk/pseudo_file_systems.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;

TEST(ScanPruning, PseudoFileSystemsAreListedAsNothingOnlyWhenReachedFromAnotherDevice) {
    constexpr std::uint64_t kChosen = 1, kOther = 2, kThird = 3;
    // In the first three rows the device numbers settle the answer: the directory is on its
    // parent's device or on the chosen one, so it is listed although `isPseudo` is true. In the
    // last three it is on neither, and the kind of file system decides: device 2 below device 1
    // lists as nothing if pseudo and is listed if ordinary.
    const struct {
        const char* what;
        std::uint64_t device, parentDevice;
        bool isPseudo;
        bool listsAsNothing, asksTheFileSystem;
    } rows[] = {
        {"same device as the chosen directory", kChosen, kChosen, true, false, false},
        {"same device as its parent", kOther, kOther, true, false, false},
        {"back on the chosen directory's device", kChosen, kOther, true, false, false},
        {"another device, a pseudo file system", kOther, kChosen, true, true, true},
        {"another device, an ordinary one", kOther, kChosen, false, false, true},
        {"a third device below another", kThird, kOther, true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        int asked = 0;
        EXPECT_EQ(ListsAsNothing(row.device, row.parentDevice, kChosen,
                                 [&] {
                                     ++asked;
                                     return row.isPseudo;
                                 }),
                  row.listsAsNothing);
        // A directory settled by its device numbers must not cost a question to the file system;
        // the others cost exactly one.
        EXPECT_EQ(asked, row.asksTheFileSystem ? 1 : 0);
    }
}

// /proc mounted below a fixture is passed over, where listing it would lead on through
// /proc/<pid>/cwd to "/" and everything below; chosen itself, it is listed as any directory.
TEST(ScanPruning, ProcMountedBelowTheChosenDirectoryIsListedAsNothing) {
    FixtureTree tree;
    tree.build({"a.txt", "z/z.txt"});
    const testing::ChildOutcome outcome = testing::RunInChild([&]() -> std::string {
        if (std::string reason = testing::EnterPrivateMounts(); !reason.empty()) {
            return "skip: " + reason;
        }
        tree.bindMount("/proc", "m/proc");
        std::vector<std::string> listed = testing::ScanTreePaths(tree.root());
        listed.push_back("|");
        // Here the chosen directory is itself on the proc mount. Only the presence of boot_id is
        // checked, since what else stands there depends on the kernel.
        const std::vector<std::string> ofProc =
            testing::ScanTreePaths(tree.path("m/proc/sys/kernel/random"));
        listed.push_back(std::find(ofProc.begin(), ofProc.end(),
                                   tree.path("m/proc/sys/kernel/random/boot_id")) != ofProc.end()
                             ? "boot_id listed"
                             : "boot_id missing");
        return testing::EncodePaths(listed);
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    if (outcome.output.starts_with("skip: ")) GTEST_SKIP() << outcome.output.substr(6);
    // Nothing below m/ is expected, as its one entry is the mount.
    std::vector<std::string> expected = tree.paths({"a.txt", "z/z.txt"});
    expected.push_back("|");
    expected.push_back("boot_id listed");
    EXPECT_EQ(testing::DecodePaths(outcome.output), expected);
}

// A directory mounted again below itself comes back onto its own descent: it lists as nothing,
// however many threads read the tree.
TEST(ScanPruning, TheChosenDirectoryMountedBelowItselfListsAsNothingThere) {
    FixtureTree tree;
    tree.build({"a.txt", "d/b.txt", "d/e/c.txt"});
    const testing::ChildOutcome outcome = testing::RunInChild([&]() -> std::string {
        if (std::string reason = testing::EnterPrivateMounts(); !reason.empty()) {
            return "skip: " + reason;
        }
        // A bind mount keeps the device number, so comparing devices cannot catch this one. If it
        // were entered, a.txt would be listed again as d/e/again/a.txt.
        tree.bindMount(tree.root(), "d/e/again");
        std::vector<std::string> listed;
        for (const std::size_t threads : {1, 2, 8}) {
            FileList list;
            WalkDirectory(tree.root(), list, FileMask("*.*"), WalkDepth::WholeTree, {}, {},
                          threads);
            for (std::size_t index = 0; index < list.size(); ++index) {
                listed.push_back(list.path(index));
            }
            listed.push_back("|");
        }
        return testing::EncodePaths(listed);
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    if (outcome.output.starts_with("skip: ")) GTEST_SKIP() << outcome.output.substr(6);
    std::vector<std::string> expected;
    // One round for each thread count tried in the child, each closed by its "|".
    for (int run = 0; run < 3; ++run) {
        for (const std::string& path : tree.paths({"a.txt", "d/b.txt", "d/e/c.txt"})) {
            expected.push_back(path);
        }
        expected.push_back("|");
    }
    EXPECT_EQ(testing::DecodePaths(outcome.output), expected);
}

}  // namespace
}  // namespace kobrana
