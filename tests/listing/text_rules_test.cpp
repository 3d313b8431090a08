/*
 * Checks how a path is cut into file name, extension and bare name, and how the numbered lines,
 * map lines and count texts built from paths read. Split rows go through ExpectSplit, which tests
 * the three cuts and the map line together, so that one row states a path and what is derived from
 * it. The case-blind rows run twice, the second time under a Turkish locale. For control
 * characters, Replaced works out the expected text on its own, and the tests compare it with what
 * the line functions append.
 */
#include "listing/text/text_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "listing/text/listing_base.h"
#include "tests/listing/scoped_locale.h"

namespace kobrana {
namespace {

using testing::ScopedProcessLocale;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The extension keeps its dot and is empty for a name without one. The bare name is the file name
// with the first match of the extension cut out, wherever that match stands: "a.b." has the
// extension ".", whose first match is at index 1, which leaves "ab.".
struct SplitRow {
    std::string_view path;
    std::string_view name;
    std::string_view extension;
    std::string_view bareName;
};

void ExpectSplit(const SplitRow& row) {
    SCOPED_TRACE(std::string(row.path));
    EXPECT_EQ(FileName(row.path), row.name);
    EXPECT_EQ(Extension(row.path), row.extension);
    EXPECT_EQ(BareName(row.path), row.bareName);
    std::string mapLine;
    AppendMapLine(mapLine, row.path);
    // The bare name, an equals sign and the whole path make the line, and no line break follows. A
    // path ending in a separator has an empty bare name, so its line begins with the equals sign.
    EXPECT_EQ(mapLine, std::string(row.bareName) + "=" + std::string(row.path));
}

TEST(TextRules, NameExtensionAndBareName) {
    // Dots in a directory's name do not count: "/dir.d/file" has no extension. A name that begins
    // with its only dot is all extension, so ".profile" leaves an empty bare name.
    const SplitRow rows[] = {
        {"/d/README", "README", "", "README"},
        {"/d/.profile", ".profile", ".profile", ""},
        {"/d/Report.TXT", "Report.TXT", ".TXT", "Report"},
        {"/d/report.Txt", "report.Txt", ".Txt", "report"},
        {"/d/archive.tar.gz", "archive.tar.gz", ".gz", "archive.tar"},
        // The first case-blind occurrence of ".TXT" is the one after "data".
        {"/d/data.txt.bak.TXT", "data.txt.bak.TXT", ".TXT", "data.bak.TXT"},
        {"/d/notes.", "notes.", ".", "notes"},
        {"/d/a.b.", "a.b.", ".", "ab."},
        {"/d/e1 e2.C.Foo2", "e1 e2.C.Foo2", ".Foo2", "e1 e2.C"},
        {"/dir.d/file", "file", "", "file"},
        {"/dir.d/", "", "", ""},
        {"file.txt", "file.txt", ".txt", "file"},
        {"/file", "file", "", "file"},
    };
    for (const SplitRow& row : rows) ExpectSplit(row);
}

#ifdef _WIN32
// A name ends at either separator and at a drive's colon.
TEST(TextRules, SplitsAtBackslashSlashAndColon) {
    // The colon counts wherever it stands. In C:\x\a.b:c the name starts after the second colon,
    // so it is "c", and the dot before that colon gives it no extension.
    const SplitRow rows[] = {
        {"C:\\data\\file.txt", "file.txt", ".txt", "file"},
        {"C:\\data/file.txt", "file.txt", ".txt", "file"},
        {"C:file.txt", "file.txt", ".txt", "file"},
        {"\\\\server\\share\\a.b", "a.b", ".b", "a"},
        {"C:\\dir.d\\file", "file", "", "file"},
        {"C:\\dir.d/file", "file", "", "file"},
        {"C:\\x\\a.b:c", "c", "", "c"},
        {"C:\\", "", "", ""},
    };
    for (const SplitRow& row : rows) ExpectSplit(row);
}
#else
// Relative paths leave out the base that every listed path begins with.
TEST(TextRules, PathsBelowTheBase) {
    // The base is the directory as it is shown, ending in exactly one slash: one is added to
    // "/home/me", while "/" stays as it is. In the last row the byte FF becomes the three bytes of
    // U+FFFD, so the directory has 3 bytes and its base 6.
    const struct {
        std::string_view directory;
        std::string_view base;
        std::string_view path;
        std::string_view below;
    } rows[] = {
        {"/home/me", "/home/me/", "/home/me/sub/d.txt", "sub/d.txt"},
        {"/home/me/", "/home/me/", "/home/me/a.txt", "a.txt"},
        {"/", "/", "/a.txt", "a.txt"},
        {"/d\xFF", "/d\xEF\xBF\xBD/", "/d\xEF\xBF\xBD/x", "x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.directory));
        const std::string base = ListingBase(row.directory);
        EXPECT_EQ(base, row.base);
        // The length to cut comes from the base and not from the directory as given, because
        // replaced bytes and an added slash make the two differ.
        EXPECT_EQ(PathBelowBase(row.path, base.size()), row.below);
        // A base length of zero leaves the path whole.
        EXPECT_EQ(PathBelowBase(row.path, 0), row.path);
    }
}

TEST(TextRules, SplitsOnlyAtSlash) {
    // Here a backslash and a colon are ordinary characters of a name, so "C:\data\file.txt" is a
    // single name without a directory.
    const SplitRow rows[] = {
        {"/x/a:b.txt", "a:b.txt", ".txt", "a:b"},
        {"/x/x\\y.txt", "x\\y.txt", ".txt", "x\\y"},
        // After the last dot a backslash or colon is part of the extension.
        {"/x/a.b\\c", "a.b\\c", ".b\\c", "a"},
        {"/x/a.b:c", "a.b:c", ".b:c", "a"},
        {"C:\\data\\file.txt", "C:\\data\\file.txt", ".txt", "C:\\data\\file"},
    };
    for (const SplitRow& row : rows) ExpectSplit(row);
}
#endif

// Upper-casing some characters changes their length in bytes (ı, ſ, ⱥ) or, the full Unicode way,
// in characters (ß to SS); the bare name must still lose exactly the extension's characters.
constexpr SplitRow kCaseBlindRows[] = {
    {"/x/straße.txt", "straße.txt", ".txt", "straße"},
    {"/x/groß.ß", "groß.ß", ".ß", "groß"},
    {"/x/Maß.SS", "Maß.SS", ".SS", "Maß"},
    // "ß" has no one-character capital, so ".ß" matches only itself, not ".ss".
    {"/x/a.ss.ß", "a.ss.ß", ".ß", "a.ss"},
    {"/x/x.ſ.S", "x.ſ.S", ".S", "x.S"},
    {"/x/a.ıb.I", "a.ıb.I", ".I", "ab.I"},
    // One fixed case table for every user: i and I are the same letter, İ is another.
    {"/x/a.INI.ini", "a.INI.ini", ".ini", "a.ini"},
    {"/x/a.ini.INI", "a.ini.INI", ".INI", "a.INI"},
    {"/x/a.İ.i", "a.İ.i", ".i", "a.İ"},
    {"/x/ⱥⱥ.Ⱥ", "ⱥⱥ.Ⱥ", ".Ⱥ", "ⱥⱥ"},
    {"/x/É.é.É", "É.é.É", ".É", "É.É"},
    {"/x/привет.тхт.ТХТ", "привет.тхт.ТХТ", ".ТХТ", "привет.ТХТ"},
    {"/x/φωτο.ΦΩΤΟ.φωτο", "φωτο.ΦΩΤΟ.φωτο", ".φωτο", "φωτο.φωτο"},
    {"/x/ärger.äöü", "ärger.äöü", ".äöü", "ärger"},
    {"/x/文件.TXT", "文件.TXT", ".TXT", "文件"},
    {"/x/😀.txt", "😀.txt", ".txt", "😀"},
    {"/x/Ω.ω", "Ω.ω", ".ω", "Ω"},
};

TEST(TextRules, BareNameIgnoresCaseInEveryScript) {
    for (const SplitRow& row : kCaseBlindRows) ExpectSplit(row);
}

// The user's locale must not change the bare name, not even one that upper-cases i to İ.
TEST(TextRules, BareNameSameUnderATurkishLocale) {
    // The guard needs a name to live until the end of the test; an unnamed temporary would be gone
    // before the rows run.
    const ScopedProcessLocale turkish("tr_TR.UTF-8");
    if (!turkish.active()) GTEST_SKIP() << testing::kNoTurkishLocale;
    for (const SplitRow& row : kCaseBlindRows) ExpectSplit(row);
}

std::string Replaced(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        // Where char is signed, bytes from 0x80 up are negative and would pass for less than 0x20
        // without the cast.
        const bool control = static_cast<unsigned char>(byte) < 0x20 || byte == '\x7F';
        const std::string_view rest = text.substr(at);
        // Both bytes have to be looked at: C2 also begins printable characters such as C2 A0, and
        // bytes 80 to 9F also end other characters. The size test covers a C2 that is the last
        // byte.
        const bool c1Control = byte == '\xC2' && rest.size() > 1 &&
                               static_cast<unsigned char>(rest[1]) >= 0x80 &&
                               static_cast<unsigned char>(rest[1]) <= 0x9F;
        const bool separator = rest.starts_with("\u2028") || rest.starts_with("\u2029");
        if (control || c1Control || separator) {
            shown.append(kReplacement);
            // The loop's own step passes the first byte of the character; these additions pass the
            // one or two bytes left, which would otherwise be copied after the replacement.
            if (c1Control) at += 1;
            if (separator) at += 2;
        } else {
            shown.push_back(byte);
        }
    }
    return shown;
}

// A line break in a name would split one file over two lines and throw the count off; text
// widgets also break lines at the line and paragraph separators, and many tools at NEL (U+0085).
TEST(TextRules, ControlCharactersShowAsReplacementInEveryColumn) {
    // The explicit length 11 counts "/d/", "nul", the zero byte and ".txt", that is 3 + 3 + 1 + 4.
    // A view made from the literal alone would end before the zero byte.
    const std::string_view paths[] = {
        "/d/a\nb.txt",
        "/d/tab\there.txt",
        "/d/del\x7F.txt",
        "/d/cr\r.txt",
        std::string_view("/d/nul\0.txt", 11),
        "/d/\x01\x1F.txt",
        "/d/x.t\nt",
        "/d\n/x.txt",
        "/d/line\u2028sep.txt",
        "/d/paragraph\u2029.txt",
        "/d/a\u0085b.txt",
        "/d/c1\u0080\u009F.txt",
        "/d\u0085/x.t\u0085t",
        "/a/longer/directory/name/with a break\n/and another one at the end.txt\n",
    };
    for (std::string_view path : paths) {
        SCOPED_TRACE(Replaced(path));
        std::string nameLine;
        // With numbering off, the number 3 must leave no trace in the line.
        AppendNameLine(nameLine, path, 3, false);
        std::string pathLine;
        AppendPathLine(pathLine, path, 3, false);
        std::string mapLine;
        AppendMapLine(mapLine, path);
        EXPECT_EQ(nameLine, Replaced(FileName(path)));
        EXPECT_EQ(pathLine, Replaced(path));
        // The expected bare name is cut from the raw path and replaced afterwards. For "/d/x.t\nt"
        // the extension holds the line break, so the part before the equals sign is just "x".
        EXPECT_EQ(mapLine, Replaced(BareName(path)) + "=" + Replaced(path));
    }
}

TEST(TextRules, ControlCharacterInNumberedLines) {
    std::string nameLine;
    AppendNameLine(nameLine, "/d/a\nb", 2, true);
    EXPECT_EQ(nameLine, "2.a" + std::string(kReplacement) + "b");
    std::string pathLine;
    AppendPathLine(pathLine, "/d/a\nb", 2, true);
    EXPECT_EQ(pathLine, "2./d/a" + std::string(kReplacement) + "b");
}

// Bytes of multi-byte characters are not control characters, whatever their value.
TEST(TextRules, CharactersBeyondAsciiAreKept) {
    // These characters lie close to the replaced ones. C2 A0 is just past the C1 range, C3 80 and
    // C4 85 end in bytes from that range after another lead byte, and † and ‰ share their first
    // two bytes, E2 80, with the line separator.
    const std::string path = "/d/éß文件😀\xC2\xA0\xC3\xBF\xC3\x80\xC4\x85†‰.txt";
    std::string nameLine;
    AppendNameLine(nameLine, path, 1, false);
    EXPECT_EQ(nameLine, FileName(path));
    std::string pathLine;
    AppendPathLine(pathLine, path, 1, false);
    EXPECT_EQ(pathLine, path);
    std::string mapLine;
    AppendMapLine(mapLine, path);
    EXPECT_EQ(mapLine, "éß文件😀\xC2\xA0\xC3\xBF\xC3\x80\xC4\x85†‰=" + path);
}

// The number is written in plain decimal, followed by a dot and no blank, so number 7 before
// "7.txt" gives "7.7.txt". When numbered is false the number is ignored.
struct NumberRow {
    std::string_view path;
    std::size_t number;
    bool numbered;
    std::string_view nameLine;
    std::string_view pathLine;
};

TEST(TextRules, Numbering) {
    const NumberRow rows[] = {
        {"/d/a.txt", 1, true, "1.a.txt", "1./d/a.txt"},
        {"/d/a.txt", 9, true, "9.a.txt", "9./d/a.txt"},
        {"/d/a.txt", 10, true, "10.a.txt", "10./d/a.txt"},
        {"/d/a.txt", 1000000, true, "1000000.a.txt", "1000000./d/a.txt"},
        {"/d/README", 12, true, "12.README", "12./d/README"},
        {"/d/7.txt", 7, true, "7.7.txt", "7./d/7.txt"},
        {"/d/a.txt", 5, false, "a.txt", "/d/a.txt"},
    };
    for (const NumberRow& row : rows) {
        SCOPED_TRACE(std::string(row.nameLine));
        std::string nameLine;
        AppendNameLine(nameLine, row.path, row.number, row.numbered);
        EXPECT_EQ(nameLine, row.nameLine);
        std::string pathLine;
        AppendPathLine(pathLine, row.path, row.number, row.numbered);
        EXPECT_EQ(pathLine, row.pathLine);
    }
}

TEST(TextRules, LinesAreAppendedToWhatIsThere) {
    std::string out = "before|";
    AppendNameLine(out, "/d/a.txt", 4, true);
    AppendPathLine(out, "/d/b.txt", 5, false);
    AppendMapLine(out, "/d/c.txt");
    // No function adds a line break, so the three lines run together: "4.a.txt", then "/d/b.txt",
    // then "c=/d/c.txt".
    EXPECT_EQ(out, "before|4.a.txt/d/b.txtc=/d/c.txt");
}

TEST(TextRules, StatusTexts) {
    // The wording is the same for zero, one and many, and large counts get no digit grouping.
    const struct {
        std::size_t count;
        std::string_view names;
        std::string_view paths;
    } rows[] = {
        {0, "共0个文件名", "共0个文件路径"},
        {1, "共1个文件名", "共1个文件路径"},
        {12, "共12个文件名", "共12个文件路径"},
        {1000000, "共1000000个文件名", "共1000000个文件路径"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FileNameCountText(row.count), row.names);
        EXPECT_EQ(FilePathCountText(row.count), row.paths);
    }
}

}  // namespace
}  // namespace kobrana
