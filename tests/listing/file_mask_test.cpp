#include "listing/file_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kobrana {
namespace {

struct MaskRow {
    std::string_view mask;
    std::string_view name;
    bool matches;
};

void ExpectMatches(const MaskRow& row) {
    EXPECT_EQ(FileMask(row.mask).matches(row.name), row.matches)
        << "mask \"" << row.mask << "\" name \"" << row.name << "\"";
}

TEST(FileMask, Star) {
    const MaskRow rows[] = {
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
    for (const MaskRow& row : rows) ExpectMatches(row);
}

TEST(FileMask, QuestionMarkIsOneCharacter) {
    const MaskRow rows[] = {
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
    for (const MaskRow& row : rows) ExpectMatches(row);
}

TEST(FileMask, OtherCharactersStandForThemselves) {
    const MaskRow rows[] = {
        {"[x].txt", "[x].txt", true},
        {"[x].txt", "x.txt", false},
        {"[ab]", "a", false},
        {"a+b(1){2}^$|.txt", "a+b(1){2}^$|.txt", true},
        {"e1 e2.txt", "e1 e2.txt", true},
        {" a.txt", "a.txt", false},
        {" a.txt", " a.txt", true},
        {"a;b", "a;b", true},
        {"*.txt;*.jpg", "a.txt", false},
        {"x\\y.txt", "x\\y.txt", true},
        {"x\\y.txt", "y.txt", false},
        {"a:b.*", "a:b.txt", true},
        {"a:b.*", "b.txt", false},
        {"#%&~", "#%&~", true},
    };
    for (const MaskRow& row : rows) ExpectMatches(row);
}

TEST(FileMask, IgnoresCaseInEveryScript) {
    const MaskRow rows[] = {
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
    };
    for (const MaskRow& row : rows) ExpectMatches(row);
}

// A last dot followed only by stars may also stand for no dot at all.
TEST(FileMask, DotStarAlsoMatchesNamesWithoutDot) {
    const MaskRow rows[] = {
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
    };
    for (const MaskRow& row : rows) ExpectMatches(row);
}

TEST(FileMask, TrailingBlanksAndDotsAreIgnored) {
    const MaskRow rows[] = {
        {"*.txt ", "a.txt", true}, {"*.txt  ", "a.txt", true},
        {"*.txt.", "a.txt", true}, {"*.txt . .", "a.txt", true},
        {"*.", "README", true},    {"*.", "a.txt", true},
        {"a.", "a", true},         {"a.", "ab", false},
    };
    for (const MaskRow& row : rows) ExpectMatches(row);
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

// Short 8.3 names do not exist here, so a three-letter extension means exactly that.
TEST(FileMask, NoShortNames) {
    const MaskRow rows[] = {
        {"*.htm", "page.html", false},
        {"*.htm", "page.htm", true},
        {"*~1*", "longfilename.txt", false},
        {"LONGFI~1.TXT", "longfilename.txt", false},
    };
    for (const MaskRow& row : rows) ExpectMatches(row);
}

}  // namespace
}  // namespace kobrana
