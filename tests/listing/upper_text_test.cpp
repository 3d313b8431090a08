#include "listing/upper_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "listing/locale_upper_case.h"
#include "listing/utf8.h"

namespace kobrana {
namespace {

struct UpperRow {
    std::string_view text;
    std::string_view upper;
};

// One character for one character: positions in the upper-cased text are positions in the
// original, so "ß" stays "ß" rather than becoming "SS".
TEST(UpperText, UpperCasesEveryScriptOneForOne) {
    const UpperRow rows[] = {
        {"", ""},
        {"readme.txt", "README.TXT"},
        {"MiXeD 123 _-.~", "MIXED 123 _-.~"},
        {"straße", "STRAßE"},
        {"ωΩσς", "ΩΩΣΣ"},
        {"привет", "ПРИВЕТ"},
        {"éàüÿ", "ÉÀÜŸ"},
        {"ıſⱥ", "ISȺ"},
        {"文件😀", "文件😀"},
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    };
    for (const UpperRow& row : rows) {
        SCOPED_TRACE(std::string(row.text));
        EXPECT_EQ(UpperCodePoints(row.text), DecodeUtf8(row.upper));
        EXPECT_EQ(UpperCodePoints(row.text).size(), DecodeUtf8(row.text).size());
        std::string appended = "key:";
        AppendUpperUtf8(appended, row.text);
        EXPECT_EQ(appended, "key:" + std::string(row.upper));
    }
}

TEST(UpperText, LocaleUpperCaseOfSingleCharacters) {
    const struct {
        char32_t character;
        char32_t upper;
    } rows[] = {
        {U'a', U'A'}, {U'z', U'Z'},   {U'A', U'A'},           {U'0', U'0'},
        {U'_', U'_'}, {U'ß', U'ß'},   {U'é', U'É'},           {U'ω', U'Ω'},
        {U'я', U'Я'}, {U'文', U'文'}, {U'\uFFFD', U'\uFFFD'}, {U'\0', U'\0'},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UpperCaseByLocale(row.character), row.upper)
            << "U+" << std::hex << static_cast<unsigned>(row.character);
    }
}

}  // namespace
}  // namespace kobrana
