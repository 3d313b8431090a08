#include "listing/mask/file_mask.h"

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/listing/fixture_tree.h"
#include "tests/listing/scan_support.h"
#include "tests/listing/scoped_locale.h"

namespace kobrana {
namespace {

using testing::FixtureTree;
using testing::ScanFlatPaths;
using testing::ScopedProcessLocale;

struct MaskRow {
    std::string_view mask;
    std::string_view name;
    bool matches;
};

void ExpectMatches(const MaskRow& row) {
    EXPECT_EQ(FileMask(row.mask).matches(row.name), row.matches)
        << "mask \"" << row.mask << "\" name \"" << row.name << "\"";
}

void ExpectTable(std::span<const MaskRow> rows) {
    for (const MaskRow& row : rows) ExpectMatches(row);
}

constexpr MaskRow kStarRows[] = {
    {"*", "README", true},
    {"*", "a.txt", true},
    {"*", ".profile", true},
    {"*.txt", "a.txt", true},
    {"*.txt", ".txt", true},
    {"*.txt", "a.b.txt", true},
    {"*.txt", "a.txt.bak", false},
    {"*.txt", "txt", false},
    {"*.txt", "a.text", false},
    {"*.txt", "atxt", false},
    {"a*", "a", true},
    {"a*", "ba", false},
    {"*a", "bbba", true},
    {"*a", "ab", false},
    {"a*b*c", "aXbYc", true},
    {"a*b*c", "abc", true},
    {"a*b*c", "a.b.c", true},
    {"a*b*c", "acb", false},
    {"*ab*ab*", "xabyyab", true},
    {"*ab*ab*", "xaby", false},
    {"**.txt", "a.txt", true},
    {"*aaaaaaaaaab", std::string_view("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), false},
};

// A mask's `*` and `?` are always wildcards; a name's are plain characters.
constexpr MaskRow kWildcardCharactersInNamesRows[] = {
    {"*.txt", "*draft.txt", true},
    {"*.txt", "?.txt", true},
    {"*?", "*", true},
    {"*b", "*ab", true},
    {"*b", "**b", true},
    {"*", "*", true},
    {"?", "*", true},
    {"?", "?", true},
    {"a?c", "a*c", true},
    {"*a*", "**a**", true},
    {"*x", "*", false},
    {"a*", "*a", false},
    {"*b*", "*a*", false},
    {"??", "*", false},
};

constexpr MaskRow kQuestionMarkRows[] = {
    {"?.txt", "a.txt", true},
    {"?.txt", "ab.txt", false},
    {"?.txt", ".txt", false},
    {"a?c", "abc", true},
    {"a?c", "a.c", true},
    {"a?c", "ac", false},
    {"???", "abc", true},
    {"???", "ab", false},
    {"file?", "file", false},
    // One character, however many bytes it takes.
    {"?.txt", "ß.txt", true},
    {"?.txt", "я.txt", true},
    {"?.txt", "文.txt", true},
    {"?.txt", "😀.txt", true},
    {"??.txt", "é.txt", false},
    {"?.txt", "\xEF\xBF\xBD.txt", true},
};

constexpr MaskRow kOtherCharacterRows[] = {
    {"[x].txt", "[x].txt", true},
    {"[x].txt", "x.txt", false},
    {"[ab]", "a", false},
    {"a+b(1){2}^$|.txt", "a+b(1){2}^$|.txt", true},
    {"e1 e2.txt", "e1 e2.txt", true},
#ifndef _WIN32
    // Characters of a name on POSIX; separators on Windows, where no name holds them.
    {"x\\y.txt", "x\\y.txt", true},
    {"x\\y.txt", "y.txt", false},
    {"a:b.*", "a:b.txt", true},
    {"a:b.*", "b.txt", false},
#endif
    {"#%&~", "#%&~", true},
};

constexpr MaskRow kCaseRows[] = {
    {"*.TXT", "a.txt", true},
    {"*.txt", "A.TXT", true},
    {"README", "readme", true},
    {"Ω.txt", "ω.txt", true},
    {"ω.txt", "Ω.TXT", true},
    {"ΟΔΟΣ", "οδος", true},
    {"ΟΔΟΣ", "οδοσ", true},
    {"ПРИВЕТ.txt", "привет.TXT", true},
    {"привет*", "ПРИВЕТМИР", true},
    {"É.txt", "é.txt", true},
    {"ÿ*", "Ÿ.txt", true},
    {"*Ä", "xä", true},
    {"Ω.txt", "o.txt", false},
    // No normalisation: a precomposed é is not e followed by a combining accent.
    {"\xC3\xA9.txt", "e\xCC\x81.txt", false},
    {"ß", "ss", false},
    {"ß", "ß", true},
    // The same fixed case table for every user: i and I match, whatever the locale says.
    {"*.ini", "SETUP.INI", true},
    {"*.INI", "setup.ini", true},
    {"file*", "FILE.DAT", true},
    {"I*", "i.txt", true},
    {"ı.txt", "I.TXT", true},
    {"İ.txt", "i.txt", false},
    {"İ.txt", "İ.TXT", true},
};

// Once the name is used up, what is left of the mask matches if it holds only dots and stars.
constexpr MaskRow kDotsAndStarsRows[] = {
    {"*.*", "README", true},
    {"*.*", "Makefile", true},
    {"*.*", "a.txt", true},
    {"*.*", ".profile", true},
    {"*.*", "a.b.c", true},
    {"*.*", "notes.", true},
    {"*.*", "\xEF\xBF\xBD", true},
    {"README.*", "README", true},
    {"README.*", "readme.md", true},
    {"README.*", "README.tar.gz", true},
    {"README.*", "READMEX", false},
    {"README.*", "XREADME", false},
    {"a.**", "a", true},
    {"a.*", "ab", false},
    {"*.t*", "README", false},
    {"*.t*", "a.txt", true},
    {"a.*b", "a", false},
    {"a.*.*", "A.TXT", true},
    {"a.*.*", "a", true},
    {"a.*.*", "a.b.c.d", true},
    {"a.*.*", "ab", false},
    {"a..*", "a", true},
    {"a..*", "a..b", true},
    {"a..*", "a.b", false},
    {"*..*", "README", true},
    {"*..*", "a.b", true},
    {"*.*.*", "README", true},
    {"*.*.*", ".profile", true},
    {"README.*.*", "README", true},
    {"README.*.*", "README.md", true},
    {"a.?", "a", false},
    {"a.?", "a.b", true},
    {"a.*x", "a", false},
    {"a.*.?", "a", false},
    {"a.*.?", "a.b", false},
    {"a.*.?", "a.b.c", true},
    {".*", "README", false},
    {".*", ".profile", true},
};

// Blanks around a mask are ignored in a one-part mask too: a space, a tab, or the U+3000 that a
// Chinese input method types.
constexpr MaskRow kBlankRows[] = {
    {" a.txt", "a.txt", true},
    {" a.txt", " a.txt", false},
    {" *.txt", "a.txt", true},
    {"\t*.txt\t", "a.txt", true},
    {"*.txt\xE3\x80\x80", "a.txt", true},
    {"\xE3\x80\x80*.txt", "a.txt", true},
    {"\xE3\x80\x80 \t*.txt \xE3\x80\x80.", "a.txt", true},
    {"e1 e2.txt", "e1 e2.txt", true},
    {"a\xE3\x80\x80"
     "b",
     "a\xE3\x80\x80"
     "b",
     true},
    {"a\xE3\x80\x80"
     "b",
     "ab", false},
    {"\xE3\x80\x80", "a", false},
};

constexpr MaskRow kTrailingBlankAndDotRows[] = {
    {"*.txt ", "a.txt", true}, {"*.txt  ", "a.txt", true},
    {"*.txt.", "a.txt", true}, {"*.txt . .", "a.txt", true},
    {"*.", "README", true},    {"*.", "a.txt", true},
    {"a.", "a", true},         {"a.", "ab", false},
};

// A mask holding `;` is a list: a name matches when any part does. Blank parts are ignored, and
// so are the blanks around each part; each part follows the rules above.
constexpr MaskRow kListRows[] = {
    {"*.h;*.c", "a.h", true},
    {"*.h;*.c", "b.c", true},
    {"*.h;*.c", "b.cpp", false},
    {"*.h;*.c", "h", false},
    {"*.h;;*.c", "b.c", true},
    {";*.c;", "b.c", true},
    {"*.h; *.c", "b.c", true},
    {"*.h ;*.c", "a.h", true},
    {" *.h ; *.c ", "a.h", true},
    {"*.txt;*.jpg", "a.txt", true},
    {"*.txt;*.jpg", "a.JPG", true},
    {"*.txt;*.jpg", "a.png", false},
    {"a;b", "a", true},
    {"a;b", "b", true},
    {"a;b", "a;b", false},
    {"a?b", "a;b", true},
    {"*;*", "a;b", true},
    {"*.TXT;readme", "README", true},
    {"x;*.*", "README", true},
    {"a.*;b", "a", true},
    {"a.*;b", "c", false},
    {"*.txt.;*.jpg ", "a.jpg", true},
    {"*.txt.;*.jpg ", "a.txt", true},
    {"sub/*.c;*.txt", "a.txt", true},
    {"sub/*.c;*.txt", "a.c", false},
    {"*.*;sub/", "a.c", true},
    {";", "a", false},
    {" ; ;", "a", false},
    {";.;..; ", "a", false},
    {";", ";", false},
};

// The full-width semicolon separates as `;` does.
constexpr MaskRow kFullWidthSeparatorRows[] = {
    {"*.h\xEF\xBC\x9B*.c", "a.h", true},
    {"*.h\xEF\xBC\x9B*.c", "b.c", true},
    {"*.h\xEF\xBC\x9B*.c", "b.cpp", false},
    {"*.h\xEF\xBC\x9B\xE3\x80\x80*.c", "b.c", true},
    {"*.h;*.c\xEF\xBC\x9B*.txt", "a.txt", true},
    {"\xEF\xBC\x9B", "a", false},
    {"*\xEF\xBC\x9B*",
     "a\xEF\xBC\x9B"
     "b",
     true},
    {"a\xEF\xBC\x9B"
     "b",
     "a\xEF\xBC\x9B"
     "b",
     false},
};

// A part beginning with `!` leaves the files it matches out; a mask of such parts alone lists
// every other file. Directory parts (ending in '/') never leave a file out.
constexpr MaskRow kExclusionRows[] = {
    {"*.*;!*.tmp;!.git/", "a.txt", true},
    {"*.*;!*.tmp;!.git/", "README", true},
    {"*.*;!*.tmp;!.git/", "a.tmp", false},
    {"*.*;!*.tmp;!.git/", "A.TMP", false},
    {"*.*;!*.tmp;!.git/", ".git", true},
    {"*.cpp;*.h;!*_test.cpp", "main.cpp", true},
    {"*.cpp;*.h;!*_test.cpp", "main.h", true},
    {"*.cpp;*.h;!*_test.cpp", "main_test.cpp", false},
    {"*.cpp;*.h;!*_test.cpp", "MAIN_TEST.CPP", false},
    {"*.cpp;*.h;!*_test.cpp", "main_test.h", true},
    {"*.cpp;*.h;!*_test.cpp", "notes.txt", false},
    {"!thumbs.db;!@eaDir/", "Thumbs.db", false},
    {"!thumbs.db;!@eaDir/", "photo.jpg", true},
    {"!thumbs.db;!@eaDir/", "README", true},
    {"!thumbs.db;!@eaDir/", "@eaDir", true},
    {"!*.tmp", "a.txt", true},
    {"!*.tmp", "a.tmp", false},
    {"!*.tmp", ".profile", true},
    {"!.git/", "a.txt", true},
    {"!?", "a", false},
    {"!?", "ab", true},
    {"!README.*", "README", false},
    {"!README.*", "readme.md", false},
    {"!README.*", "READMEX", true},
    {"!*", "a", false},
    {"!*.*", "README", false},
    {"*.txt;!a*", "a.txt", false},
    {"*.txt;!a*", "b.txt", true},
    {"!a*;*.txt", "a.txt", false},
    {"*.txt ; ! a* ", "a.txt", false},
    {"*.txt\xEF\xBC\x9B!a*", "a.txt", false},
    {"*.txt;!a*.", "a.txt", false},
    // A lone `!` is a blank part, so it neither lists nor leaves out anything.
    {"!", "a", false},
    {"! ;;!", "a", false},
    {"*.txt;!", "a.txt", true},
    {"!;*.txt", "a.jpg", false},
    // A name beginning with `!` is matched by a wildcard in the first place.
    {"?rest", "!rest", true},
    {"*rest", "!rest", true},
    {"!rest", "!rest", true},
    {"!!rest", "!rest", false},
    {"!!rest", "a", true},
    // A part that can match no name, such as one holding a separator, leaves nothing out.
    {"!a/b", "b", true},
    {"!a/b/", "b", true},
    {"sub/;!*.tmp", "a.txt", false},
};

// Short 8.3 names do not exist here, so a three-letter extension means exactly that.
constexpr MaskRow kNoShortNameRows[] = {
    {"*.htm", "page.html", false},
    {"*.htm", "page.htm", true},
    {"*~1*", "longfilename.txt", false},
    {"LONGFI~1.TXT", "longfilename.txt", false},
};

const std::span<const MaskRow> kMaskTable[] = {
    kStarRows,
    kWildcardCharactersInNamesRows,
    kQuestionMarkRows,
    kOtherCharacterRows,
    kCaseRows,
    kDotsAndStarsRows,
    kTrailingBlankAndDotRows,
    kListRows,
    kBlankRows,
    kFullWidthSeparatorRows,
    kExclusionRows,
    kNoShortNameRows,
};

TEST(FileMask, Star) { ExpectTable(kStarRows); }

TEST(FileMask, WildcardCharactersInNamesAreLiterals) {
    ExpectTable(kWildcardCharactersInNamesRows);
}

TEST(FileMask, QuestionMarkIsOneCharacter) { ExpectTable(kQuestionMarkRows); }

TEST(FileMask, OtherCharactersStandForThemselves) { ExpectTable(kOtherCharacterRows); }

TEST(FileMask, IgnoresCaseInEveryScript) { ExpectTable(kCaseRows); }

TEST(FileMask, DotsAndStarsLeftOverMatchTheEndOfTheName) { ExpectTable(kDotsAndStarsRows); }

TEST(FileMask, TrailingBlanksAndDotsAreIgnored) { ExpectTable(kTrailingBlankAndDotRows); }

TEST(FileMask, SemicolonsSeparateAList) { ExpectTable(kListRows); }

TEST(FileMask, BlanksAroundAMaskAreIgnored) { ExpectTable(kBlankRows); }

TEST(FileMask, FullWidthSemicolonsSeparateAList) { ExpectTable(kFullWidthSeparatorRows); }

TEST(FileMask, ExclamationMarkLeavesFilesOut) { ExpectTable(kExclusionRows); }

TEST(FileMask, ExclamationMarkAndSlashLeaveDirectoriesOut) {
    const struct {
        std::string_view mask;
        std::string_view directory;
        bool leftOut;
    } rows[] = {
        {"*.*;!*.tmp;!.git/", ".git", true},
        {"*.*;!*.tmp;!.git/", ".GIT", true},
        {"*.*;!*.tmp;!.git/", "git", false},
        {"*.*;!*.tmp;!.git/", "a.tmp", false},
        {"!thumbs.db;!@eaDir/", "@eadir", true},
        {"!thumbs.db;!@eaDir/", "thumbs.db", false},
        {"!node_modules/", "node_modules", true},
        {"!node_modules /", "node_modules", true},
        {" ! node_modules/ ", "node_modules", true},
        {"!node_*/", "node_modules", true},
        {"!*/", "anything", true},
        {"!\xE5\x9B\x9E\xE6\x94\xB6\xE7\xAB\x99/", "\xE5\x9B\x9E\xE6\x94\xB6\xE7\xAB\x99", true},
        {"!$RECYCLE.BIN/", "$Recycle.Bin", true},
        {"!.git/", ".github", false},
        {"!a/b/", "b", false},
        {"!a/b/", "a", false},
        {"*.*", ".git", false},
        {".git/", ".git", false},
        {"!.git", ".git", false},
        {"!", "a", false},
        {"!/", "a", false},
        {"", "a", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FileMask(row.mask).leavesOutDirectory(row.directory), row.leftOut)
            << "mask \"" << row.mask << "\" directory \"" << row.directory << "\"";
    }
}

TEST(FileMask, NoShortNames) { ExpectTable(kNoShortNameRows); }

// The user's locale must not change what a mask matches, not even one that upper-cases i to İ.
TEST(FileMask, WholeTableUnderATurkishLocale) {
    const ScopedProcessLocale turkish("tr_TR.UTF-8");
    if (!turkish.active()) GTEST_SKIP() << testing::kNoTurkishLocale;
    for (std::span<const MaskRow> rows : kMaskTable) ExpectTable(rows);
}

// A name's characters are upper-cased into room of one size; names around it and well past it,
// in one- and three-byte characters, still match by their whole length.
TEST(FileMask, NamesOfAnyLengthMatchByTheirWholeText) {
    const struct {
        std::string_view character;
        std::string_view upper;
    } characters[] = {{"a", "A"}, {"文", "文"}};
    for (const std::size_t length : {255u, 256u, 257u, 300u, 1000u}) {
        for (const auto& [character, upper] : characters) {
            std::string name;
            std::string mask;
            for (std::size_t i = 0; i < length; ++i) {
                name += character;
                mask += upper;
            }
            SCOPED_TRACE(std::to_string(length) + " × " + std::string(character));
            EXPECT_TRUE(FileMask(mask).matches(name));
            EXPECT_TRUE(FileMask(mask + ";!x").matches(name));
            EXPECT_FALSE(FileMask(mask.substr(upper.size())).matches(name));
            EXPECT_FALSE(FileMask("*;!" + mask).matches(name));
            EXPECT_FALSE(FileMask("*" + std::string(upper)).matches(name + "b"));
            EXPECT_TRUE(FileMask("!" + mask + "/").leavesOutDirectory(name));
        }
    }
}

TEST(FileMask, EmptyOrWithSlashMatchesNothing) {
    const std::string_view masks[] = {"",    " ",   "  ", ".",  "..",     ". .",      "/",
                                      "a/b", "*/*", "*/", "/*", "*.txt/", "sub/*.txt"};
    const std::string_view names[] = {"a",        "b", "a/b", "a.txt", "README",
                                      ".profile", " ", ".",   "sub"};
    for (std::string_view mask : masks) {
        for (std::string_view name : names) ExpectMatches({mask, name, false});
    }
}

TEST(FileMask, ListOfMasksListsEachFileOnce) {
    FixtureTree tree;
    tree.build({"a.txt", "b.TXT", "c.jpg", "d.png", "e;f"});
    EXPECT_EQ(ScanFlatPaths(tree.root(), "*.txt;a*;*.TXT; ;*.jpg;e*"),
              tree.paths({"a.txt", "b.TXT", "c.jpg", "e;f"}));
}

// The rules written as plainly as possible: a star takes any run, a question mark one
// character, and once the name is used up only dots and stars may be left of the mask.
bool PlainMatch(std::string_view mask, std::string_view name) {
    if (name.empty()) return mask.find_first_not_of(".*") == std::string_view::npos;
    if (mask.empty()) return false;
    if (mask[0] == '*') return PlainMatch(mask.substr(1), name) || PlainMatch(mask, name.substr(1));
    const bool same = mask[0] == '?' || std::toupper(static_cast<unsigned char>(mask[0])) ==
                                            std::toupper(static_cast<unsigned char>(name[0]));
    return same && PlainMatch(mask.substr(1), name.substr(1));
}

std::vector<std::string> AllTexts(std::string_view alphabet, std::size_t maxLength) {
    std::vector<std::string> texts = {""};
    for (std::size_t at = 0; at < texts.size(); ++at) {
        if (texts[at].size() == maxLength) continue;
        for (char c : alphabet) texts.push_back(texts[at] + c);
    }
    return texts;
}

// Every short mask against every short name, wildcards in both, compared with the plain rules.
TEST(FileMask, AgreesWithThePlainRulesOnEveryShortMaskAndName) {
    const std::vector<std::string> names = AllTexts("aA.*", 4);
    int mismatches = 0;
    for (const std::string& mask : AllTexts("a.*?", 5)) {
        const FileMask fileMask(mask);
        const std::size_t kept = mask.find_last_not_of('.');
        const std::string_view trimmed =
            std::string_view(mask).substr(0, kept == std::string::npos ? 0 : kept + 1);
        for (const std::string& name : names) {
            if (name.empty() || name == "." || name == "..") continue;
            const bool expected = !trimmed.empty() && PlainMatch(trimmed, name);
            if (fileMask.matches(name) != expected && ++mismatches <= 20) {
                ADD_FAILURE() << "mask \"" << mask << "\" name \"" << name << "\" expected "
                              << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kobrana
