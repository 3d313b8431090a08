#include "column/row_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "column/utf16.h"

namespace kobrana::column {
namespace {

// A script as simple as can be: letters one wide, 'W' four, ideographs two and breakable
// anywhere, a word may start a row after a blank, and a surrogate pair is one character.
std::vector<UnitBreak> UnitsOf(std::u16string_view text) {
    std::vector<UnitBreak> units;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        const bool ideograph = unit >= 0x4E00 && unit <= 0x9FFF;
        UnitBreak breaks;
        breaks.advance = unit == u'W' ? 4 : ideograph ? 2 : 1;
        breaks.blank = unit == u' ';
        breaks.characterStart = !(IsLowSurrogate(unit) && at > 0 && IsHighSurrogate(text[at - 1]));
        breaks.rowMayStart = ideograph || (!breaks.blank && at > 0 && text[at - 1] == u' ');
        units.push_back(breaks);
    }
    return units;
}

TEST(RowStarts, WrapAtWordsOrAnywhereWithoutSplittingACharacter) {
    struct Row {
        std::u16string text;
        int width;
        std::vector<TextIndex> starts;
    };
    const std::vector<Row> rows = {
        {u"", 4, {0}},
        {u"short", 10, {0}},
        {u"abcd", 4, {0}},
        {u"abc defgh", 4, {0, 4, 8}},
        // A path has no blank to break at: it breaks where it meets the edge.
        {u"C:\\a\\b\\c\\d", 4, {0, 4, 8}},
        // Blanks at the end of a row hang over its edge, however many.
        {u"ab   cd", 3, {0, 5}},
        {u"ab cd ef", 5, {0, 6}},
        // A row holds one character at least, even when it is wider than the row.
        {u"abc", 0, {0, 1, 2}},
        {u"WW", 3, {0, 1}},
        // The word carried to the next row leaves no room there for the character that broke it.
        {u"a WWW", 10, {0, 2, 4}},
        {u"文件名称", 5, {0, 2}},
        {u"目录 文件名称", 7, {0, 4}},
        // A surrogate pair is one character two units long: a row ends before it or after it.
        {u"a\U0001D4B3\U0001D4B3", 3, {0, 3}},
        {u"\U0001D4B3\U0001D4B3\U0001D4B3", 2, {0, 2, 4}},
        {u"\U0001D4B3\U0001D4B3\U0001D4B3", 1, {0, 2, 4}},
    };
    for (const Row& row : rows) {
        const std::vector<UnitBreak> units = UnitsOf(row.text);
        EXPECT_EQ(RowStarts(units, row.width), row.starts)
            << Utf8Of(row.text) << " at width " << row.width;
    }
}

}  // namespace
}  // namespace kobrana::column
