/*
 * Checks upper-casing by a fixed table, both for whole UTF-8 texts and for single code points.
 * ExpectUpperTable holds the assertions and both tests run it, the second under a Turkish locale,
 * so a result that followed the locale would fail there.
 */
#include "listing/text/upper_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "listing/text/unicode_upper_case.h"
#include "listing/text/utf8.h"
#include "tests/listing/scoped_locale.h"

namespace kobrana {
namespace {

using testing::ScopedProcessLocale;

struct UpperRow {
    std::string_view text;
    std::string_view upper;
};

// One character for one character: positions in the upper-cased text are positions in the
// original, so "ß" stays "ß" rather than becoming "SS".
constexpr UpperRow kUpperRows[] = {
    {"", ""},
    {"readme.txt", "README.TXT"},
    {"MiXeD 123 _-.~", "MIXED 123 _-.~"},
    {"setup.ini", "SETUP.INI"},
    {"iıİ", "IIİ"},
    {"straße", "STRAßE"},
    {"ωΩσς", "ΩΩΣΣ"},
    {"привет", "ПРИВЕТ"},
    {"éàüÿ", "ÉÀÜŸ"},
    {"ıſⱥ", "ISȺ"},
    {"ǆǅǄ", "ǄǄǄ"},
    {"文件😀", "文件😀"},
    {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
};

struct CharacterRow {
    char32_t character;
    char32_t upper;
};

constexpr CharacterRow kCharacterRows[] = {
    {U'a', U'A'}, {U'z', U'Z'},   {U'A', U'A'},           {U'0', U'0'},
    {U'_', U'_'}, {U'i', U'I'},   {U'ı', U'I'},           {U'İ', U'İ'},
    {U'ß', U'ß'}, {U'é', U'É'},   {U'ω', U'Ω'},           {U'я', U'Я'},
    {U'ǅ', U'Ǆ'}, {U'文', U'文'}, {U'\uFFFD', U'\uFFFD'}, {U'\0', U'\0'},
};

void ExpectUpperTable() {
    for (const UpperRow& row : kUpperRows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(UpperCodePoints(row.text), DecodeUtf8(row.upper));
        // The count of characters has to stay the same even where the count of bytes does not: "ı"
        // takes two bytes and its capital "I" one.
        EXPECT_EQ(UpperCodePoints(row.text).size(), DecodeUtf8(row.text).size());
        std::string appended = "key:";
        AppendUpperUtf8(appended, row.text);
        EXPECT_EQ(appended, "key:" + std::string(row.upper));
        // Upper-casing only the ASCII letters gives the yardstick. "straße" already comes out as
        // the full result "STRAßE", so the answer must be false; "éàüÿ" stays as it was and
        // differs from "ÉÀÜŸ", so the answer must be true.
        std::string asciiUpperCased(row.text);
        for (char& c : asciiUpperCased)
            c = static_cast<char>(AsciiUpperCase(static_cast<unsigned char>(c)));
        EXPECT_EQ(UpperCasingChangesBeyondAscii(row.text), asciiUpperCased != row.upper);
    }
    for (const CharacterRow& row : kCharacterRows) {
        EXPECT_EQ(UnicodeSimpleUpperCase(row.character), row.upper)
            << "U+" << std::hex << static_cast<unsigned>(row.character);
        EXPECT_EQ(UpperCase(row.character), row.upper)
            << "U+" << std::hex << static_cast<unsigned>(row.character);
    }
}

TEST(UpperText, UpperCasesEveryScriptOneForOne) { ExpectUpperTable(); }

// Sort keys and extensions use the same fixed table for every user.
TEST(UpperText, SameUnderATurkishLocale) {
    const ScopedProcessLocale turkish("tr_TR.UTF-8");
    if (!turkish.active()) GTEST_SKIP() << testing::kNoTurkishLocale;
    ExpectUpperTable();
}

}  // namespace
}  // namespace kobrana
