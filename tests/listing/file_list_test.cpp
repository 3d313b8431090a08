#include "listing/walk/file_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kobrana {
namespace {

std::vector<std::string> Visited(const FileList& list) {
    std::vector<std::string> paths;
    list.forEachPath([&](std::string_view path) { paths.emplace_back(path); });
    return paths;
}

TEST(FileList, KeepsOrderAndRepeats) {
    FileList list;
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Visited(list).empty());
    const std::vector<std::string> paths = {"/d/b.txt", "/d/a.txt", "/d/b.txt", "", "/文件/é"};
    for (const std::string& path : paths) list.append(path);
    ASSERT_EQ(list.size(), paths.size());
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(Visited(list), paths);
    for (std::size_t index = 0; index < paths.size(); ++index) {
        EXPECT_EQ(list.path(index), paths[index]);
    }
}

TEST(FileList, AppendsPrefixAndNameAsOnePath) {
    FileList list;
    list.append("/base/", "name.txt");
    list.append("", "bare");
    list.append("/only/", "");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.path(0), "/base/name.txt");
    EXPECT_EQ(list.path(1), "bare");
    EXPECT_EQ(list.path(2), "/only/");
    EXPECT_EQ(Visited(list), (std::vector<std::string>{"/base/name.txt", "bare", "/only/"}));
}

// A directory is kept once for a run of its files; coming back to it after a subdirectory's
// files, as a pre-order walk does, must not mix up the paths.
TEST(FileList, DirectoriesThatTakeTurnsKeepTheirFiles) {
    FileList list;
    const std::vector<std::pair<std::string, std::string>> appended = {
        {"/a/", "1"}, {"/a/", "2"}, {"/a/b/", "3"}, {"/a/", "4"},
        {"/a", "5"},  {"", "/a/6"}, {"/a/", "7"}};
    std::vector<std::string> expected;
    for (const auto& [directory, name] : appended) {
        list.append(directory, name);
        expected.push_back(directory + name);
    }
    EXPECT_EQ(Visited(list), expected);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(list.path(index), expected[index]);
    }
}

// Many paths, and one longer than any storage block is likely to be, all come back intact.
TEST(FileList, HoldsManyAndLongPaths) {
    FileList list;
    const std::string longPath = "/" + std::string(3 << 20, 'x');
    constexpr std::size_t kCount = 200000;
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string name = "file-" + std::to_string(i) + ".txt";
        list.append("/some/rather/long/directory/name/", name);
        if (i == kCount / 2) list.append(longPath);
    }
    ASSERT_EQ(list.size(), kCount + 1);
    const std::vector<std::string> visited = Visited(list);
    ASSERT_EQ(visited.size(), kCount + 1);
    for (std::size_t i = 0, index = 0; i < kCount; ++i, ++index) {
        const std::string expected =
            "/some/rather/long/directory/name/file-" + std::to_string(i) + ".txt";
        ASSERT_EQ(visited[index], expected);
        if (i == kCount / 2) {
            ASSERT_EQ(visited[++index], longPath);
            ASSERT_EQ(list.path(index), longPath);
        }
    }
}

// A scan keeps its names in stores of its own, which the list shares, and appends runs of them
// that may be read at once; a directory's names may be split into runs by the subdirectories
// listed between them, and its path is kept once for all of them.
TEST(FileList, RunsOfNamesFromStoresItShares) {
    FileList list;
    list.append("/first");
    const auto stores = std::make_shared<NameStores>(2);
    const std::uint32_t firstStore = list.shareStores(stores);
    std::vector<TextStore>& texts = stores->texts;
    const std::vector<TextSpan> inD = {texts[1].store("a.txt"), texts[1].store("bb"),
                                       texts[1].store("名字")};
    const std::vector<TextSpan> inE = {texts[0].store("e1")};

    const std::uint32_t d = list.addDirectory("/d/");
    list.appendRun(d, std::span(inD).first(1), firstStore + 1);
    EXPECT_EQ(list.path(1), "/d/a.txt");
    const std::uint32_t sub = list.addSubdirectory(d, "sub/");
    list.appendRun(sub, inE, firstStore);
    const std::uint32_t e = list.addDirectory("/e/");
    list.appendRun(e, {}, firstStore);
    list.appendRun(d, std::span(inD).subspan(1), firstStore + 1);
    list.appendRun(e, inE, firstStore);
    list.append("/last");

    const std::vector<std::string> expected = {"/first",  "/d/a.txt", "/d/sub/e1", "/d/bb",
                                               "/d/名字", "/e/e1",    "/last"};
    EXPECT_EQ(Visited(list), expected);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(list.path(index), expected[index]);
    }
}

// A subdirectory is kept as its parent and its name. Its paths are the same whichever directory
// the list visits before it, down, up, across or to another whole path, and wherever a visit
// of a range begins.
TEST(FileList, SubdirectoriesKeptAsParentAndName) {
    FileList list;
    const std::uint32_t root = list.addDirectory("/r/");
    const std::uint32_t a = list.addSubdirectory(root, "a/");
    const std::uint32_t b = list.addSubdirectory(a, "b/");
    const std::uint32_t c = list.addSubdirectory(b, "c/");
    const std::uint32_t d = list.addSubdirectory(root, "d/");
    const std::uint32_t other = list.addDirectory("/x/");
    const std::uint32_t y = list.addSubdirectory(other, "y/");
    const std::vector<std::pair<std::uint32_t, std::string>> runs = {
        {c, "/r/a/b/c/"}, {a, "/r/a/"}, {c, "/r/a/b/c/"}, {d, "/r/d/"},   {b, "/r/a/b/"},
        {root, "/r/"},    {y, "/x/y/"}, {c, "/r/a/b/c/"}, {other, "/x/"}, {a, "/r/a/"}};
    std::vector<std::string> expected;
    const auto stores = std::make_shared<NameStores>(1);
    const std::uint32_t store = list.shareStores(stores);
    StableBlocks<TextSpan> spans;
    for (std::size_t run = 0; run < runs.size(); ++run) {
        const std::string name = "f" + std::to_string(run);
        TextSpan* names = spans.room(2);
        names[0] = stores->texts[0].store(name);
        names[1] = stores->texts[0].store(name + "b");
        list.appendRun(runs[run].first, std::span(names, 2), store);
        expected.push_back(runs[run].second + name);
        expected.push_back(runs[run].second + name + "b");
    }
    EXPECT_EQ(Visited(list), expected);
    for (std::size_t first = 0; first < expected.size(); ++first) {
        EXPECT_EQ(list.path(first), expected[first]);
        for (std::size_t last = first; last <= expected.size(); ++last) {
            std::vector<std::string> visited;
            list.forEachPath(first, last,
                             [&](std::string_view path) { visited.emplace_back(path); });
            ASSERT_EQ(visited,
                      std::vector<std::string>(expected.begin() + first, expected.begin() + last))
                << first << " to " << last;
        }
    }
}

// A window reads the list's beginning on its own thread while the scan appends to it: whatever
// size the reader sees, every path below it is final, however the runs, the directories and the
// shared stores have grown meanwhile.
TEST(FileList, ItsBeginningReadsOnAnotherThreadWhileMoreIsAppended) {
    constexpr std::size_t kNone = SIZE_MAX;
    constexpr std::size_t kSteps = 6000;
    constexpr std::size_t kWorkers = 64;  // stores shared at a time, so that their table grows too
    // What the appending thread does, planned beforehand so that the reader knows every path.
    struct Step {
        std::size_t newDirectoryParent = kNone;  // kNone for a whole path
        bool newDirectory = false;
        bool newStores = false;
        bool single = false;  // one path by append(), else a run of `files` names
        std::size_t files = 0;
    };
    std::vector<Step> steps;
    std::vector<std::string> directoryPaths;
    std::vector<std::string> expected;
    for (std::size_t at = 0; at < kSteps; ++at) {
        Step step;
        step.newStores = at % 100 == 0;
        step.newDirectory = at % 4 == 0;
        if (step.newDirectory) {
            if (at % 40 == 0) {
                directoryPaths.push_back("/top" + std::to_string(at) + "/");
            } else {
                step.newDirectoryParent = (at * 7) % directoryPaths.size();
                directoryPaths.push_back(directoryPaths[step.newDirectoryParent] + "s" +
                                         std::to_string(at) + "/");
            }
        }
        step.single = at % 5 == 0;
        step.files = step.single ? 1 : 1 + at % 7;
        for (std::size_t file = 0; file < step.files; ++file) {
            const std::string name = "f" + std::to_string(at) + "_" + std::to_string(file);
            expected.push_back(step.single ? "/own/" + std::to_string(at % 3) + "/" + name
                                           : directoryPaths.back() + name);
        }
        steps.push_back(step);
    }

    FileList list;
    std::atomic<bool> done = false;
    std::atomic<std::size_t> checked = 0;  // the size the reader last read up to
    std::thread appending([&] {
        std::vector<std::uint32_t> directories;
        std::shared_ptr<NameStores> stores;
        std::uint32_t store = 0;
        std::size_t listed = 0;
        for (std::size_t at = 0; at < steps.size(); ++at) {
            const Step& step = steps[at];
            if (step.newStores) {
                stores = std::make_shared<NameStores>(kWorkers);
                store = list.shareStores(stores) + kWorkers - 1;
            }
            if (step.newDirectory) {
                directories.push_back(
                    step.newDirectoryParent == kNone
                        ? list.addDirectory(directoryPaths[directories.size()])
                        : list.addSubdirectory(directories[step.newDirectoryParent],
                                               "s" + std::to_string(at) + "/"));
            }
            if (step.single) {
                const std::string& path = expected[listed];
                const std::size_t cut = path.rfind('/') + 1;
                list.append(path.substr(0, cut), path.substr(cut));
            } else {
                TextSpan* names = stores->spans.back().room(step.files);
                for (std::size_t file = 0; file < step.files; ++file) {
                    const std::string& path = expected[listed + file];
                    names[file] = stores->texts.back().store(path.substr(path.rfind('/') + 1));
                }
                list.appendRun(directories.back(), std::span(names, step.files), store);
            }
            listed += step.files;
            // Now and then the reader catches up, so that it surely reads while more is appended.
            if (at % 1000 == 500) {
                while (checked.load() < listed) std::this_thread::yield();
            }
        }
        done.store(true);
    });

    std::size_t reads = 0;
    std::size_t wrong = 0;
    for (bool last = false; !last;) {
        last = done.load();
        const std::size_t size = list.size();
        if (size == 0) continue;
        ++reads;
        if (list.path(size - 1) != expected[size - 1]) ++wrong;
        // The end of the beginning as it grows, and now and then all of it.
        std::size_t at = reads % 64 == 0 || last ? 0 : size - std::min<std::size_t>(size, 300);
        list.forEachPath(at, size, [&](std::string_view path) {
            if (path != expected[at++]) ++wrong;
        });
        checked.store(size);
    }
    appending.join();
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(list.size(), expected.size());
    EXPECT_GT(reads, kSteps / 1000);
}

// Ten thousand nested directories of long names, each kept as its name alone, give whole paths
// far longer than all the names together.
TEST(FileList, DeepDirectoriesGiveWholePaths) {
    FileList list;
    std::uint32_t directory = list.addDirectory("/");
    const std::string name = std::string(250, 'n') + "/";
    const auto stores = std::make_shared<NameStores>(1);
    const std::uint32_t store = list.shareStores(stores);
    const TextSpan file[] = {stores->texts[0].store("f")};
    for (int level = 0; level < 10000; ++level) {
        directory = list.addSubdirectory(directory, name);
        list.appendRun(directory, file, store);
    }
    std::size_t depth = 0;
    list.forEachPath([&](std::string_view path) {
        ++depth;
        const bool whole = path.size() == 1 + depth * name.size() + 1 && path.front() == '/' &&
                           path.back() == 'f' && path.substr(1, name.size()) == name;
        if (!whole) ADD_FAILURE() << "path at depth " << depth;
    });
    EXPECT_EQ(depth, 10000u);
    // Paths asked for one by one, from runs in many storage blocks.
    for (const std::size_t index : {0, 169, 170, 171, 4095, 9998}) {
        EXPECT_EQ(list.path(index).size(), 1 + (index + 1) * name.size() + 1) << index;
    }
    const std::string deepest = list.path(9999);
    EXPECT_EQ(deepest.size(), 1 + 10000 * name.size() + 1);
    EXPECT_EQ(deepest.substr(deepest.size() - name.size() - 1), name + "f");
}

}  // namespace
}  // namespace kobrana
