#include "listing/file_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

// A scan keeps each directory's names in a store of its own and hands the store over whole; a
// directory's names may be split into runs by the subdirectories listed between them, and its
// path is kept once for all of them.
TEST(FileList, RunsOfNamesFromAStoreItTookOver) {
    FileList list;
    list.append("/first");
    TextStore names;
    const std::string many = std::string("a.txt") + '\0' + "bb" + '\0' + "名字" + '\0';
    TextSpan inD = names.store(many);
    TextSpan inE = names.store(std::string("e1") + '\0');
    const std::uint32_t shift = list.adoptNames(std::move(names));
    inD.block += shift;
    inE.block += shift;

    const std::uint32_t d = list.addDirectory("/d/");
    const std::size_t taken = list.appendRun(d, inD, 1);
    EXPECT_EQ(taken, 6u);
    list.append("/d/sub/", "s");
    const std::uint32_t e = list.addDirectory("/e/");
    EXPECT_EQ(list.appendRun(e, inE, 0), 0u);
    inD.offset += static_cast<std::uint32_t>(taken);
    inD.length -= static_cast<std::uint32_t>(taken);
    EXPECT_EQ(list.appendRun(d, inD, 2), many.size() - taken);
    EXPECT_EQ(list.appendRun(e, inE, 1), 3u);
    list.append("/last");

    const std::vector<std::string> expected = {"/first",  "/d/a.txt", "/d/sub/s", "/d/bb",
                                               "/d/名字", "/e/e1",    "/last"};
    EXPECT_EQ(Visited(list), expected);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(list.path(index), expected[index]);
    }
}

}  // namespace
}  // namespace kobrana
