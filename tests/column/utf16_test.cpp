// The model's UTF-16 against the UTF-8 of line sources, both ways.
#include "column/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kobrana::column::Utf16Length;
using kobrana::column::Utf16Of;
using kobrana::column::Utf8Of;

TEST(Utf16, WellFormedTextGoesBothWaysAndCountsItsUnits) {
    const std::vector<std::u16string> rows = {
        u"",
        u"plain/path.txt",
        u"报告.doc",
        u"g\U0001D11Ea",
        u"\u00e9\u0301",
        u"\U0001F600\U0001F600",
    };
    for (const std::u16string& row : rows) {
        const std::string utf8 = Utf8Of(row);
        EXPECT_EQ(Utf16Of(utf8), row) << utf8;
        // Units are counted, not characters or bytes: g, U+1D11E and a take 1 + 2 + 1 = 4 units
        // but 1 + 4 + 1 = 6 bytes.
        EXPECT_EQ(Utf16Length(utf8), row.size()) << utf8;
    }
}

TEST(Utf16, ALoneSurrogateBecomesTheReplacementCharacter) {
    // The literal is split because a b directly after \xBD would be read as another digit of the
    // same hex escape.
    EXPECT_EQ(Utf8Of(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(Utf8Of(std::u16string{char16_t(0xDC00)}), "\xEF\xBF\xBD");
}

}  // namespace
