#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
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

constexpr std::size_t kThreadCounts[] = {1, 2, 3, 8, 32};

std::vector<std::string> WalkTreePaths(const std::string& directory, const std::string& mask,
                                       std::size_t threads) {
    FileList list;
    WalkDirectory(directory, list, FileMask(mask), WalkDepth::WholeTree, {}, {}, threads);
    return testing::Paths(list);
}

// The trees of the other scan tests: names that sort in awkward ways, masks, links that loop,
// links that share a target, names that are not UTF-8. However many threads read them, the
// listing is the one a single thread gives.
TEST(ScanParallel, AnyNumberOfThreadsGivesTheSameListing) {
    const std::vector<std::vector<std::string_view>> trees = {
        {"a.txt", "B/x.txt", "B/y/z.txt", "B/w.txt", "c.txt", "d/e.txt", "D.txt"},
        {"b", "A", "C", "file10", "file2", "File1", "_x", "äb", "Az", "я", "Ω1", "ω", "Ä", "ä"},
        {"a.txt", "a.jpg", "sub/b.txt", "sub/b.jpg", "photos.jpg/c.txt", "deep/er/d.TXT", "x.txt/",
         "deep/er/est/e.txt.bak", "...", "..a", ".b", "sub/.c"},
        {"real/f.txt", "real/sub/g.txt", "ln -> real", "ln2 -> real", "file.txt", "lf -> file.txt",
         "broken -> nowhere", "abs -> real/sub", "0 -> real"},
        {"a/fa.txt", "a/b/fb.txt", "a/b/up -> ..", "a/b/top -> ../..", "self -> .", "x/fx",
         "x/toy -> ../y", "y/fy", "y/tox -> ../x"},
        {"caf\xE9.txt", "\xFF\xFE", "\xFE/in.txt", "ok.txt", "cut\xE2\x82.txt", "pipe |"},
    };
    for (const std::vector<std::string_view>& lines : trees) {
        FixtureTree tree;
        for (std::string_view line : lines) tree.build({line});
        for (const std::string mask : {"*.*", "*.txt", "?"}) {
            SCOPED_TRACE(std::string(lines.front()) + " with mask " + mask);
            const std::vector<std::string> sequential = WalkTreePaths(tree.root(), mask, 1);
            EXPECT_EQ(DescribeMismatch(testing::ScanTreePaths(tree.root(), mask), sequential), "");
            for (const std::size_t threads : kThreadCounts) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                EXPECT_EQ(DescribeMismatch(WalkTreePaths(tree.root(), mask, threads), sequential),
                          "");
            }
        }
    }
}

std::uint64_t Mix(std::uint64_t value) {
    value = (value ^ (value >> 31)) * 0x7fb5d329728ea185ULL;
    value = (value ^ (value >> 27)) * 0x81dadef4bc2dd44dULL;
    return value ^ (value >> 33);
}

// Short names of mixed case and a few punctuation marks, so that sorting has work to do.
std::string NameFor(std::uint64_t seed) {
    static constexpr std::string_view kLetters = "aBcDeFgHiJ_-.0123";
    std::string name;
    const std::size_t length = 1 + seed % 6;
    for (std::size_t i = 0; i < length; ++i) {
        seed = Mix(seed + i);
        name.push_back(kLetters[seed % kLetters.size()]);
    }
    return name;
}

// Directories of up to five subdirectories and a few files each, up to seven levels deep, until
// `directoriesLeft` are made; every level is made relative to its parent.
void BuildGeneratedTree(int directory, std::uint64_t seed, int depth, int& directoriesLeft) {
    const std::size_t files = Mix(seed) % 6;
    for (std::size_t file = 0; file < files; ++file) {
        const std::string name = NameFor(Mix(seed * 31 + file)) + ".f" + std::to_string(file);
        testing::TouchAt(directory, name);
    }
    const std::size_t subdirectories = depth < 7 ? Mix(seed ^ 0xabcdef) % 6 : 0;
    for (std::size_t sub = 0; sub < subdirectories && directoriesLeft > 0; ++sub) {
        const std::string name = NameFor(Mix(seed * 17 + sub)) + "~" + std::to_string(sub);
        testing::MkdirAt(directory, name);
        --directoriesLeft;
        const int child = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(child, 0);
        BuildGeneratedTree(child, Mix(seed + sub + 1), depth + 1, directoriesLeft);
        close(child);
    }
}

// The listing order worked out straight from the file system, for trees of ASCII names and no
// links: names sorted upper-cased then by bytes, subdirectories listed where they sort.
void ReferenceWalk(const std::string& directory, std::vector<std::string>& listed) {
    std::vector<std::pair<std::string, bool>> entries;
    DIR* stream = opendir(directory.c_str());
    ASSERT_NE(stream, nullptr) << directory;
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status;
        ASSERT_EQ(lstat((directory + "/" + name).c_str(), &status), 0);
        entries.emplace_back(name, S_ISDIR(status.st_mode));
    }
    closedir(stream);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return testing::ComesBeforeInAsciiOrder(a.first, b.first);
    });
    for (const auto& [name, isDirectory] : entries) {
        if (isDirectory) {
            ReferenceWalk(directory + "/" + name, listed);
        } else {
            listed.push_back(directory + "/" + name);
        }
    }
}

TEST(ScanParallel, GeneratedTreeOfThousandsOfDirectoriesInReferenceOrder) {
    FixtureTree tree;
    int directoriesLeft = 4000;
    const int root = open(tree.root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(root, 0);
    for (std::uint64_t seed = 1; directoriesLeft > 0; ++seed) {
        BuildGeneratedTree(root, seed, 0, directoriesLeft);
    }
    close(root);
    std::vector<std::string> expected;
    ReferenceWalk(tree.root(), expected);
    ASSERT_GT(expected.size(), 5000u);

    for (const std::size_t threads : kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        std::vector<std::thread::id> reportedOn;
        FileList list;
        const ScanOutcome outcome = WalkDirectory(
            tree.root(), list, FileMask("*.*"), WalkDepth::WholeTree,
            [&](std::size_t) { reportedOn.push_back(std::this_thread::get_id()); }, {}, threads);
        EXPECT_EQ(outcome, ScanOutcome::Listed);
        EXPECT_EQ(DescribeMismatch(testing::Paths(list), expected), "");
        ASSERT_FALSE(reportedOn.empty());
        EXPECT_EQ(std::count(reportedOn.begin(), reportedOn.end(), std::this_thread::get_id()),
                  static_cast<std::ptrdiff_t>(reportedOn.size()));
    }
}

// Sixteen workers open directories at once, but with descriptors to spare for one of them only
// they must take turns rather than lose directories.
TEST(ScanParallel, FewDescriptorsLeftForManyWorkers) {
    FixtureTree tree;
    std::vector<std::string> expected;
    for (int directory = 0; directory < 200; ++directory) {
        const std::string name = std::to_string(100 + directory) + "d";
        tree.touch(name + "/deeper/f.txt");
        tree.touch(name + "/g.txt");
        expected.push_back(tree.path(name + "/deeper/f.txt"));
        expected.push_back(tree.path(name + "/g.txt"));
    }
    const testing::ChildOutcome outcome = testing::RunInChild([&]() -> std::string {
        const std::size_t open = testing::OpenDescriptorCount();
        // The chosen directory and two for one worker.
        const std::string lowered =
            testing::LeaveDescriptors(3, [&] { testing::ScanTreePaths(tree.root()); });
        if (!lowered.empty()) return lowered;
        FileList list;
        const ScanOutcome result =
            WalkDirectory(tree.root(), list, FileMask("*.*"), WalkDepth::WholeTree, {}, {}, 16);
        if (result != ScanOutcome::Listed) {
            return "the scan did not list the tree: outcome " + std::to_string(int(result));
        }
        if (testing::OpenDescriptorCount() != open) return "descriptors left open";
        return DescribeMismatch(testing::Paths(list), expected);
    });
    EXPECT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(outcome.output, "");
}

}  // namespace
}  // namespace kobrana
