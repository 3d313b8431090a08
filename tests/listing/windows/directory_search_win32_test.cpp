/*
 * Checks how directories are opened and read on Windows, mostly on trees built for the test. A
 * directory is opened by its path with openPath or from an open one with openBelow, and its
 * entries are compared as a map from name to kind, so the order in which the system returns them
 * does not matter. Several tests reach one directory in two ways and require the same identity
 * both times.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <string_view>

#include "listing/walk/directory_search.h"
#include "tests/listing/directory_entries.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/windows/linked_tree.h"

namespace kobrana {
namespace {

using testing::EntriesOf;
using testing::FixtureTree;
using testing::LinkedTree;

constexpr EntryKind kFile = EntryKind::File;
constexpr EntryKind kDirectory = EntryKind::Directory;
constexpr EntryKind kLink = EntryKind::LinkToDirectory;

// The volume's serial and the file ID, as the system tells them for an open handle.
DirectoryIdentity SystemIdentityOf(const std::string& path) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS. Since
    // FILE_FLAG_OPEN_REPARSE_POINT is not given, a link is followed and the handle is that of its
    // target.
    const HANDLE handle = CreateFileW(testing::FileSystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The ASSERT macros work only in functions that return void, so a failure here is recorded and
    // the function runs on. The braces below zero the structure, which gives an identity of zeros
    // if the query fails.
    EXPECT_NE(handle, INVALID_HANDLE_VALUE) << path;
    BY_HANDLE_FILE_INFORMATION information{};
    EXPECT_TRUE(GetFileInformationByHandle(handle, &information)) << path;
    CloseHandle(handle);
    // The ID comes in two halves of 32 bits. The high one is widened before the shift, as shifting
    // a 32-bit value by 32 is undefined; halves 1 and 2 give 0x100000002.
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

TEST(DirectorySearchWin32, LinksToDirectoriesAreToldApart) {
    const LinkedTree tree;
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(EntriesOf(*root), (std::map<std::string, EntryKind>{
                                    {"a", kDirectory}, {"b", kLink}, {"c", kDirectory}}));
    const std::optional<OpenDirectory> sub = root->openBelow("a/sub");
    ASSERT_TRUE(sub.has_value());
    EXPECT_EQ(EntriesOf(*sub),
              (std::map<std::string, EntryKind>{{"top", kLink}, {"up", kLink}, {"y.txt", kFile}}));
}

// The identity is what tells a loop apart, so it must not depend on the way a directory was
// reached.
TEST(DirectorySearchWin32, IdentityIsVolumeSerialAndFileIdThroughLinksToo) {
    const LinkedTree tree;
    const std::optional<OpenDirectory> a = OpenDirectory::openPath(tree.path("a"));
    const std::optional<OpenDirectory> b = OpenDirectory::openPath(tree.path("b"));
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(a && b && root);
    EXPECT_EQ(a->identity(), SystemIdentityOf(tree.path("a")));
    EXPECT_EQ(b->identity(), a->identity());
    // From a\sub, "up" leads to a and "top" to the root, so both paths end at a directory already
    // opened above. One is written with backslashes and the other with slashes, and both must
    // work.
    EXPECT_EQ(root->openBelow("a\\sub\\up")->identity(), a->identity());
    EXPECT_EQ(root->openBelow("a/sub/top")->identity(), root->identity());
    // If these two were equal, entering a from the root would look like a loop.
    EXPECT_FALSE(root->identity() == a->identity());
}

TEST(DirectorySearchWin32, OpensOnlyDirectoriesThatAreThere) {
    FixtureTree tree;
    tree.build({"dir/inner/", "file"});
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    for (const std::string name : {"missing", "file", "file\\x", "missing\\x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(OpenDirectory::openPath(tree.path(name)).has_value());
        // Read straight after openPath, because openBelow is a further open that may set the value
        // anew.
        EXPECT_EQ(OpenDirectory::lastOpenFailure(), OpenFailure::Other);
        EXPECT_FALSE(root->openBelow(name).has_value());
    }
    EXPECT_EQ(EntriesOf(*root->openBelow("dir")),
              (std::map<std::string, EntryKind>{{"inner", kDirectory}}));
}

// Names the system changes unless the path is an extended one: a trailing dot or blank.
TEST(DirectorySearchWin32, NamesEndingInADotOrABlankAreReadAndEntered) {
    FixtureTree tree;
    tree.build({"dot./f.", "blank /g ", "plain/h"});
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(tree.root());
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(EntriesOf(*root),
              (std::map<std::string, EntryKind>{
                  {"blank ", kDirectory}, {"dot.", kDirectory}, {"plain", kDirectory}}));
    // A name must open exactly as it was read. With its dot stripped it would be "dot", which is
    // not in the tree.
    EXPECT_EQ(EntriesOf(*root->openBelow("dot.")),
              (std::map<std::string, EntryKind>{{"f.", kFile}}));
    EXPECT_EQ(EntriesOf(*root->openBelow("blank ")),
              (std::map<std::string, EntryKind>{{"g ", kFile}}));
    const std::optional<OpenDirectory> byPath = OpenDirectory::openPath(tree.path("dot."));
    ASSERT_TRUE(byPath.has_value());
    EXPECT_EQ(byPath->identity(), root->openBelow("dot.")->identity());
}

TEST(DirectorySearchWin32, PathsLongerThanMaxPathOpenByPathAndBelow) {
    FixtureTree tree;
    const std::string level(120, 'l');
    const std::string deep = level + "/" + level + "/" + level + "/" + level;
    tree.touch(deep + "/bottom.txt");
    // Four names of 120 characters and three separators make 483; the root's own path has to bring
    // the rest. The assertion makes sure that the whole is really longer than 520, twice MAX_PATH.
    ASSERT_GT(tree.path(deep).size(), 2 * MAX_PATH);
    const std::optional<OpenDirectory> byPath = OpenDirectory::openPath(tree.path(deep));
    ASSERT_TRUE(byPath.has_value());
    EXPECT_EQ(EntriesOf(*byPath), (std::map<std::string, EntryKind>{{"bottom.txt", kFile}}));
    // The root is a temporary that is gone at the end of this statement, so the directory opened
    // below must not depend on it any longer.
    const std::optional<OpenDirectory> below =
        OpenDirectory::openPath(tree.root())->openBelow(deep);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->identity(), byPath->identity());
}

// More entries than one read of the directory returns; a reading stopped early, then read again,
// starts from the beginning.
TEST(DirectorySearchWin32, ManyEntriesAreReadInFullAndAgain) {
    FixtureTree tree;
    std::map<std::string, EntryKind> expected;
    for (int index = 0; index < 1500; ++index) {
        const std::string name =
            "a file with a name long enough to fill a read " + std::to_string(index) + ".txt";
        tree.touch("many/" + name);
        expected.emplace(name, kFile);
    }
    const std::optional<OpenDirectory> many = OpenDirectory::openPath(tree.path("many"));
    ASSERT_TRUE(many.has_value());
    int seen = 0;
    // The callback returns true for the first nine entries and false at the tenth, which ends the
    // reading there.
    many->forEachEntry([&seen](std::string_view, EntryKind) { return ++seen < 10; });
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(EntriesOf(*many), expected);
    EXPECT_EQ(EntriesOf(*many), expected);
}

std::string Utf8Of(std::wstring_view text) {
    // One UTF-16 unit needs at most three bytes, and a surrogate pair needs four for its two
    // units, so three times the length is enough. The string is then cut to the count the call
    // returns.
    std::string utf8(text.size() * 3, '\0');
    utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr));
    return utf8;
}

// A drive's root ends in its separator; the directories below it open from it all the same.
TEST(DirectorySearchWin32, ADriveRootOpensAndOpensBelow) {
    wchar_t windows[MAX_PATH] = {};
    // More than three characters means that something is left after "C:\": the first three open
    // the root, and the rest names the directory below it.
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 3u);  // "C:\windows"
    const std::optional<OpenDirectory> root = OpenDirectory::openPath(Utf8Of({windows, 3}));
    ASSERT_TRUE(root.has_value());
    const std::optional<OpenDirectory> below = root->openBelow(Utf8Of(windows + 3));
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->identity(), SystemIdentityOf(Utf8Of(windows)));
    bool hasSystem32 = false;
    below->forEachEntry([&hasSystem32](std::string_view name, EntryKind kind) {
        // The comparison ignores case, as the spelling of this directory may vary. Widening the
        // name byte by byte is right only for ASCII, which is enough to find this name; other
        // names simply do not match.
        hasSystem32 |= kind == kDirectory &&
                       CompareStringOrdinal(std::wstring(name.begin(), name.end()).c_str(), -1,
                                            L"system32", -1, TRUE) == CSTR_EQUAL;
        return true;
    });
    EXPECT_TRUE(hasSystem32);
}

// Windows has no file system that shows the state of the system.
TEST(DirectorySearchWin32, NothingIsAPseudoFileSystem) {
    FixtureTree tree;
    EXPECT_FALSE(OpenDirectory::openPath(tree.root())->isOnPseudoFileSystem());
}

}  // namespace
}  // namespace kobrana
