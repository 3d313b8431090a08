/*
 * Pins down which files a scan lists, in what order and as what text. Each test builds its own
 * small tree on disk and compares the listed paths with expected ones, which are written out by
 * hand except for "/", where they are read from the file system. ScanFlatPaths and ScanTreePaths
 * return just the paths; tests that need a list with earlier entries or a progress callback call
 * ScanDirectory and ScanDirectoryTree themselves.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listing/walk/Unit_Function.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;
using testing::Paths;
using testing::ScanFlatPaths;
using testing::ScanTreePaths;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

TEST(Scan, NothingToListLeavesTheListAsItWas) {
    FixtureTree tree;
    tree.build({"empty/", "only-dirs/a/b/", "photos/a.jpg", "photos/sub/b.jpg"});
    // The rows cover an empty directory, one that holds only directories, masks that match no
    // file, a missing directory, and a file given as the directory. In a.jpg.*x the ".*" is not at
    // the end, so the mask does not match a name that stops at a.jpg.
    const struct {
        std::string directory;
        std::string mask;
    } rows[] = {
        {tree.path("empty"), "*.*"},    {tree.path("only-dirs"), "*.*"},
        {tree.path("photos"), "*.txt"}, {tree.path("photos"), "a.jpg.*x"},
        {tree.path("missing"), "*.*"},  {tree.path("photos/a.jpg"), "*.*"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.directory + " " + row.mask);
        FileList whole;
        whole.append("/kept/before.txt");
        ScanDirectoryTree(row.directory, whole, row.mask);
        EXPECT_EQ(Paths(whole), std::vector<std::string>{"/kept/before.txt"});
        FileList flat;
        flat.append("/kept/before.txt");
        ScanDirectory(row.directory, flat, row.mask);
        EXPECT_EQ(Paths(flat), std::vector<std::string>{"/kept/before.txt"});
    }
}

TEST(Scan, AppendsAfterWhatTheListHolds) {
    FixtureTree tree;
    tree.build({"a.txt", "b.txt"});
    FileList list;
    list.append("/first");
    ScanDirectory(tree.root(), list, "*.*");
    // This scan finds a.txt a second time and appends it again: new entries are neither merged
    // with earlier ones nor sorted among them.
    ScanDirectory(tree.root(), list, "a.*");
    EXPECT_EQ(Paths(list), (std::vector<std::string>{"/first", tree.path("a.txt"),
                                                     tree.path("b.txt"), tree.path("a.txt")}));
}

TEST(Scan, FlatListsOnlyTheFilesOfTheDirectory) {
    FixtureTree tree;
    // The directories sub.txt and x.txt match *.txt, and sub matches sub*, yet no directory is
    // itself an entry; x.txt shows only through the file inside it, and only in the tree scan.
    tree.build({"a.txt", "b.jpg", ".hidden", "sub/c.txt", "sub.txt/", "x.txt/inner.txt"});
    EXPECT_EQ(ScanFlatPaths(tree.root()), tree.paths({".hidden", "a.txt", "b.jpg"}));
    EXPECT_EQ(ScanFlatPaths(tree.root(), "*.txt"), tree.paths({"a.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.root(), "sub*"), tree.paths({}));
    EXPECT_EQ(ScanTreePaths(tree.root()),
              tree.paths({".hidden", "a.txt", "b.jpg", "sub/c.txt", "x.txt/inner.txt"}));
}

// By their upper-cased form, then by bytes: alphabetical, and the same on every run.
TEST(Scan, SortsEachDirectoryByUpperCasedName) {
    // Digits compare as characters: FILE1 is the beginning of FILE10, and '1' comes before '2', so
    // file10 precedes file2. '_' (0x5F) follows 'Z' (0x5A) because letters are compared
    // upper-cased. ω becomes Ω, the beginning of Ω1, and so comes first. Ä and ä have the same
    // upper-cased form, so their bytes decide, C3 84 before C3 A4.
    const std::vector<std::vector<std::string>> rows = {
        // {names as created..., then "=", then the expected order}
        {"b", "A", "C", "=", "A", "b", "C"},
        {"a", "A", "=", "A", "a"},
        {"file10", "file2", "File1", "=", "File1", "file10", "file2"},
        {"_x", "b", "A", "Z", "=", "A", "b", "Z", "_x"},
        {"a.txt", "a b", "a", "=", "a", "a b", "a.txt"},
        {"äb", "Az", "z", "=", "Az", "z", "äb"},
        {"я", "Ω1", "ω", "=", "ω", "Ω1", "я"},
        {"Ä", "ä", "b", "=", "b", "Ä", "ä"},
    };
    for (const std::vector<std::string>& row : rows) {
        // The names before "=" are created and those after it are the expected order. Every row
        // needs one, since the second loop starts at `separator + 1`.
        const auto separator = std::find(row.begin(), row.end(), "=");
        FixtureTree tree;
        for (auto name = row.begin(); name != separator; ++name) tree.touch(*name);
        std::vector<std::string> expected;
        for (auto name = separator + 1; name != row.end(); ++name)
            expected.push_back(tree.path(*name));
        SCOPED_TRACE(row.front());
        EXPECT_EQ(ScanFlatPaths(tree.root()), expected);
    }
}

TEST(Scan, SubdirectoryFilesStandWhereItsEntrySorts) {
    FixtureTree tree;
    tree.build({"a.txt", "B/x.txt", "B/y/z.txt", "B/w.txt", "c.txt", "d/e.txt", "D.txt"});
    // The directories sort as B and D among the upper-cased names. D is the beginning of D.TXT, so
    // d/e.txt comes before D.txt; inside B the directory y follows the files w.txt and x.txt.
    EXPECT_EQ(ScanTreePaths(tree.root()), tree.paths({"a.txt", "B/w.txt", "B/x.txt", "B/y/z.txt",
                                                      "c.txt", "d/e.txt", "D.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.root()), tree.paths({"a.txt", "c.txt", "D.txt"}));
}

TEST(Scan, MaskFiltersFilesAtEveryLevelButNeverStopsTheDescent) {
    FixtureTree tree;
    tree.build({"a.txt", "a.jpg", "sub/b.txt", "sub/b.jpg", "photos.jpg/c.txt", "deep/er/d.TXT",
                "x.txt/", "deep/er/est/e.txt.bak"});
    // photos.jpg does not match *.txt but is still entered for its c.txt. With *.jpg below, the
    // directory's own matching name adds nothing.
    EXPECT_EQ(ScanTreePaths(tree.root(), "*.txt"),
              tree.paths({"a.txt", "deep/er/d.TXT", "photos.jpg/c.txt", "sub/b.txt"}));
    EXPECT_EQ(ScanTreePaths(tree.root(), "*.jpg"), tree.paths({"a.jpg", "sub/b.jpg"}));
    EXPECT_EQ(ScanTreePaths(tree.root(), "?.*"),
              tree.paths({"a.jpg", "a.txt", "deep/er/d.TXT", "deep/er/est/e.txt.bak",
                          "photos.jpg/c.txt", "sub/b.jpg", "sub/b.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.root(), "*.txt"), tree.paths({"a.txt"}));
}

TEST(Scan, MaskRules) {
    FixtureTree tree;
    tree.build({"README", "README.md", "Makefile", "page.html", "[x].txt", "x.txt", "Ωmega.TXT",
                "x\\y.txt", "a:b.txt", "sub/a", "sub/b"});
    // A final ".*" also matches a name without an extension, so README.* finds README. Case is
    // ignored beyond ASCII too, as ωMEGA.* shows. Brackets, backslash and colon stand for
    // themselves: [x].txt does not find x.txt. Spaces and dots at the end of a mask are dropped,
    // so "*.txt  ." acts as *.txt, while an empty or blank mask finds nothing. *.htm does not find
    // page.html.
    const struct {
        std::string mask;
        std::vector<std::string> names;
    } rows[] = {
        {"*.*",
         {"a:b.txt", "Makefile", "page.html", "README", "README.md", "x.txt", "x\\y.txt", "[x].txt",
          "Ωmega.TXT"}},
        {"*",
         {"a:b.txt", "Makefile", "page.html", "README", "README.md", "x.txt", "x\\y.txt", "[x].txt",
          "Ωmega.TXT"}},
        {"README.*", {"README", "README.md"}},
        {"readme", {"README"}},
        {"[x].txt", {"[x].txt"}},
        {"?.txt", {"x.txt"}},
        {"ωMEGA.*", {"Ωmega.TXT"}},
        {"*.htm", {}},
        {"*.html", {"page.html"}},
        {"*.txt  .", {"a:b.txt", "x.txt", "x\\y.txt", "[x].txt", "Ωmega.TXT"}},
        {"x\\y.txt", {"x\\y.txt"}},
        {"a:b.*", {"a:b.txt"}},
        {"", {}},
        {"  ", {}},
        {"sub/a", {}},
        {"*/*", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mask \"" + row.mask + "\"");
        std::vector<std::string> expected;
        for (const std::string& name : row.names) expected.push_back(tree.path(name));
        EXPECT_EQ(ScanFlatPaths(tree.root(), row.mask), expected);
    }
    // A mask is held against a file's name and not its path, so sub/a finds nothing even though
    // the tree scan reaches that file.
    EXPECT_EQ(ScanTreePaths(tree.root(), "sub/a"), std::vector<std::string>{});
    EXPECT_EQ(ScanTreePaths(tree.root(), ""), std::vector<std::string>{});
}

TEST(Scan, TrailingSlashGivesTheSamePaths) {
    FixtureTree tree;
    tree.build({"a.txt", "sub/b.txt", "sub/deeper/c.txt"});
    const std::vector<std::string> expected =
        tree.paths({"a.txt", "sub/b.txt", "sub/deeper/c.txt"});
    EXPECT_EQ(ScanTreePaths(tree.root()), expected);
    EXPECT_EQ(ScanTreePaths(tree.root() + "/"), expected);
    EXPECT_EQ(ScanFlatPaths(tree.root()), tree.paths({"a.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.root() + "/"), tree.paths({"a.txt"}));
    // The base is the directory as given plus at most one separator; nothing else is rewritten.
    EXPECT_EQ(ScanFlatPaths(tree.root() + "//"), std::vector<std::string>{tree.root() + "//a.txt"});
    EXPECT_EQ(ScanFlatPaths(tree.root() + "/sub/../"),
              std::vector<std::string>{tree.root() + "/sub/../a.txt"});
}

// Lists "/" the way the scan should, straight from the file system: every entry that does not
// lead to a directory, in upper-cased name order.
std::vector<std::string> FilesOfTheRootDirectory(bool& allAscii) {
    std::vector<std::string> names;
    DIR* stream = opendir("/");
    if (stream == nullptr) return names;
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status;
        const std::string path = "/" + name;
        // stat follows links, so a link to a directory is left out like the directory itself; a
        // broken link makes stat fail and is kept as a file.
        if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
        names.push_back(name);
    }
    closedir(stream);
    // Bytes from 0x80 up are negative where char is signed and fail c > 0; where it is unsigned
    // they fail c < 0x7F.
    allAscii = std::all_of(names.begin(), names.end(), [](const std::string& name) {
        return std::all_of(name.begin(), name.end(), [](char c) { return c > 0 && c < 0x7F; });
    });
    std::sort(names.begin(), names.end(), testing::ComesBeforeInAsciiOrder);
    for (std::string& name : names) name = "/" + name;
    return names;
}

TEST(Scan, RootDirectoryGivesOneSeparator) {
    bool allAscii = true;
    std::vector<std::string> expected = FilesOfTheRootDirectory(allAscii);
    std::vector<std::string> listed = ScanFlatPaths("/");
    for (const std::string& path : listed) {
        // The last separator is the first character, so the name was joined to "/" with nothing
        // added between.
        EXPECT_EQ(path.rfind('/'), 0u) << path;
        EXPECT_NE(path.substr(0, 2), "//") << path;
    }
    // The reference order is meant for ASCII names. With others in "/", both sides are sorted by
    // bytes, and the test then checks which files are listed but no longer their order.
    if (!allAscii) {
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
    }
    EXPECT_EQ(listed, expected);
}

// "?" and "??" would match "." and ".." if the scan did not leave them out, and "*" would
// descend into them for ever; names that merely consist of dots are ordinary files.
TEST(Scan, DotAndDotDotAreNeverListedOrEntered) {
    FixtureTree tree;
    tree.build({"...", "..a", ".b", "sub/.c", "sub/x"});
    const struct {
        std::string mask;
        std::vector<std::string> tree;
        std::vector<std::string> flat;
    } rows[] = {
        {"*", {"...", "..a", ".b", "sub/.c", "sub/x"}, {"...", "..a", ".b"}},
        {"*.*", {"...", "..a", ".b", "sub/.c", "sub/x"}, {"...", "..a", ".b"}},
        {"?", {"sub/x"}, {}},
        {"??", {".b", "sub/.c"}, {".b"}},
        {".*", {"...", "..a", ".b", "sub/.c"}, {"...", "..a", ".b"}},
        {"..*", {"...", "..a"}, {"...", "..a"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mask \"" + row.mask + "\"");
        std::vector<std::string> expectedTree;
        for (const std::string& name : row.tree) expectedTree.push_back(tree.path(name));
        std::vector<std::string> expectedFlat;
        for (const std::string& name : row.flat) expectedFlat.push_back(tree.path(name));
        EXPECT_EQ(ScanTreePaths(tree.root(), row.mask), expectedTree);
        EXPECT_EQ(ScanFlatPaths(tree.root(), row.mask), expectedFlat);
    }
}

// Names in a legacy encoding are listed with U+FFFD for each bad byte, matched and counted like
// any other; a directory with such a name is still entered.
TEST(Scan, NamesThatAreNotUtf8AreListedWithReplacements) {
    FixtureTree tree;
    tree.build({"caf\xE9.txt", "\xFF\xFE", "\xFE/in.txt", "ok.txt", "cut\xE2\x82.txt"});
    const std::string cafe = tree.path("caf" + kReplacement + ".txt");
    const std::string twoBad = tree.path(kReplacement + kReplacement);
    const std::string inside = tree.path(kReplacement + "/in.txt");
    const std::string ok = tree.path("ok.txt");
    const std::string cut = tree.path("cut" + kReplacement + kReplacement + ".txt");
    const struct {
        std::string mask;
        std::vector<std::string> expected;
    } rows[] = {
        {"*.*", {cafe, twoBad, inside, ok, cut}},
        {"*.txt", {cafe, inside, ok, cut}},
        {"??", {twoBad}},
        {"caf?.txt", {cafe}},
        {"cut??.*", {cut}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mask \"" + row.mask + "\"");
        std::vector<std::string> listed = ScanTreePaths(tree.root(), row.mask);
        std::vector<std::string> expected = row.expected;
        // Both sides are sorted because the rows state which paths are listed, not in which order.
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listed, expected);
    }
}

// The chosen directory is opened by its own bytes, yet its paths are shown text like the names.
TEST(Scan, AChosenDirectoryThatIsNotUtf8IsOpenedByItsBytesAndShownWithReplacements) {
    FixtureTree tree;
    tree.build({"caf\xE9/a.txt", "caf\xE9/sub/b.txt"});
    // No directory of this name is on disk: the listed paths are text to show, while the path
    // passed to the scan holds the byte E9.
    const std::string shown = tree.path("caf" + kReplacement);
    EXPECT_EQ(ScanTreePaths(tree.path("caf\xE9"), "*.*"),
              (std::vector<std::string>{shown + "/a.txt", shown + "/sub/b.txt"}));
    EXPECT_EQ(ScanFlatPaths(tree.path("caf\xE9"), "*.*"),
              (std::vector<std::string>{shown + "/a.txt"}));
}

TEST(Scan, ProgressCountsNeverDecreaseAndEndAtTheListSize) {
    FixtureTree tree;
    for (int directory = 0; directory < 30; ++directory) {
        for (int file = 0; file < 200; ++file) {
            tree.touch(std::string("d") + std::to_string(directory) + "/f" + std::to_string(file) +
                       ".txt");
        }
    }
    for (int file = 0; file < 5000; ++file) tree.touch("flat/f" + std::to_string(file));
    const struct {
        std::string directory;
        bool wholeTree;
        std::size_t files;
    } rows[] = {
        {tree.root(), true, 30 * 200 + 5000},
        {tree.path("flat"), false, 5000},
        {tree.path("d0"), false, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.directory);
        std::vector<std::size_t> counts;
        FileList list;
        // Appends without a lock, so it relies on reports not arriving from several threads at
        // once.
        const ScanProgress progress = [&counts](std::size_t filesFound) {
            counts.push_back(filesFound);
        };
        if (row.wholeTree) {
            ScanDirectoryTree(row.directory, list, "*.*", progress);
        } else {
            ScanDirectory(row.directory, list, "*.*", progress);
        }
        EXPECT_EQ(list.size(), row.files);
        // Ends the test if no report came, as `counts.back()` needs an element. Equal neighbours
        // count as sorted, so a repeated count is allowed.
        ASSERT_FALSE(counts.empty());
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
        EXPECT_EQ(counts.back(), list.size());
    }
}

TEST(Scan, ClosesWhatItOpens) {
    FixtureTree tree;
    tree.build({"a/b/c/d.txt", "a/e.txt", "f/", "g.txt", "link -> a"});
    const std::size_t before = testing::OpenDescriptorCount();
    // Five: a/b/c/d.txt, a/e.txt and g.txt, then the two files of a once more through link.
    EXPECT_EQ(ScanTreePaths(tree.root()).size(), 5u);
    EXPECT_EQ(ScanFlatPaths(tree.root()).size(), 1u);
    // The descriptor count must also hold after a scan whose directory does not exist.
    EXPECT_EQ(ScanTreePaths(tree.path("missing")).size(), 0u);
    EXPECT_EQ(testing::OpenDescriptorCount(), before);
}

}  // namespace
}  // namespace kobrana
