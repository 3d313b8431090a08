#include "listing/file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kobrana {
namespace {

TEST(FileList, KeepsOrderAndRepeats) {
    FileList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    const std::vector<std::string> paths = {"/d/b.txt", "/d/a.txt", "/d/b.txt", "", "/文件/é"};
    for (const std::string& path : paths) list.append(path);
    ASSERT_EQ(list.size(), paths.size());
    EXPECT_FALSE(list.empty());
    std::size_t index = 0;
    for (std::string_view path : list) {
        EXPECT_EQ(path, paths[index]);
        EXPECT_EQ(list[index], paths[index]);
        ++index;
    }
    EXPECT_EQ(index, paths.size());
    EXPECT_EQ(list.totalBytes(), 8u + 8u + 8u + 0u + std::string("/文件/é").size());
}

TEST(FileList, AppendsPrefixAndNameAsOnePath) {
    FileList list;
    list.append("/base/", "name.txt");
    list.append("", "bare");
    list.append("/only/", "");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], "/base/name.txt");
    EXPECT_EQ(list[1], "bare");
    EXPECT_EQ(list[2], "/only/");
    EXPECT_EQ(list.totalBytes(), 14u + 4u + 6u);
}

// Many paths, and one longer than any storage block is likely to be, all come back intact.
TEST(FileList, HoldsManyAndLongPaths) {
    FileList list;
    const std::string longPath = "/" + std::string(3 << 20, 'x');
    std::size_t expectedBytes = 0;
    constexpr std::size_t kCount = 200000;
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string name = "file-" + std::to_string(i) + ".txt";
        list.append("/some/rather/long/directory/name/", name);
        expectedBytes += 33 + name.size();
        if (i == kCount / 2) {
            list.append(longPath);
            expectedBytes += longPath.size();
        }
    }
    ASSERT_EQ(list.size(), kCount + 1);
    EXPECT_EQ(list.totalBytes(), expectedBytes);
    for (std::size_t i = 0, index = 0; i < kCount; ++i, ++index) {
        const std::string expected =
            "/some/rather/long/directory/name/file-" + std::to_string(i) + ".txt";
        ASSERT_EQ(list[index], expected);
        if (i == kCount / 2) {
            ASSERT_EQ(list[++index], longPath);
        }
    }
}

}  // namespace
}  // namespace kobrana
