/*
 * Checks the conversions between UTF-8, code points and UTF-16, and the replacement of bytes that
 * form no character. AppendAsValidUtf8 serves for showing text and must give valid UTF-8 for
 * whatever bytes come in, while AppendWtf8 and Utf16FromWtf8 must carry a UTF-16 name there and
 * back unchanged. Several outputs start with a few characters already in them, so a function that
 * overwrote its output would fail.
 */
#include "listing/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kobrana {
namespace {

// This has to stand before kUnpairedSurrogateShown, which is built from it: such objects are
// initialised in the order in which the file defines them.
const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

struct Utf8Row {
    std::string_view bytes;
    bool valid;
    std::string shown;  // what AppendAsValidUtf8 makes of the bytes
};

#ifdef _WIN32
// Names are WTF-8 there: an unpaired surrogate is one character of the name.
const std::string kUnpairedSurrogateShown = kReplacement;
#else
// Here the three bytes of a surrogate form no character, so each byte is replaced on its own.
const std::string kUnpairedSurrogateShown = Repeated(kReplacement, 3);
#endif

// Each byte that is not part of a well-formed sequence becomes one U+FFFD.
TEST(Utf8, BadBytesBecomeOneReplacementEach) {
    // Some literals are split because a hex escape takes in every hex digit that follows: "\xBF"
    // and "b" written together would be read as one escape, BFB.
    const Utf8Row rows[] = {
        {"", true, ""},
        {"plain ascii", true, "plain ascii"},
        {"é€😀文件", true, "é€😀文件"},
        {"\x7F", true, "\x7F"},
        {"\xEF\xBF\xBD", true, kReplacement},
        {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},  // U+10FFFF
        {"caf\xE9.txt", false, "caf" + kReplacement + ".txt"},
        {"\xFF\xFE", false, Repeated(kReplacement, 2)},
        {"\x80", false, kReplacement},
        {"a\xBF"
         "b",
         false, "a" + kReplacement + "b"},
        {"\xE2\x82", false, Repeated(kReplacement, 2)},  // cut short
        {"\xE2\x82"
         "x",
         false, Repeated(kReplacement, 2) + "x"},
        {"\xC0\xAF", false, Repeated(kReplacement, 2)},          // overlong '/'
        {"\xE0\x80\xAF", false, Repeated(kReplacement, 3)},      // overlong '/'
        {"\xF0\x80\x80\xAF", false, Repeated(kReplacement, 4)},  // overlong '/'
        {"\xED\xA0\x80", false, kUnpairedSurrogateShown},        // surrogate
        {"\xED\xBF\xBF"
         "b",
         false, kUnpairedSurrogateShown + "b"},
        {"\xED\xA0", false, Repeated(kReplacement, 2)},          // a surrogate cut short
        {"\xF4\x90\x80\x80", false, Repeated(kReplacement, 4)},  // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", false, Repeated(kReplacement, 5)},
        {"\xC3", false, kReplacement},
        {"\xC3\xA9\xC3", false, "é" + kReplacement},
    };
    for (const Utf8Row& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(IsValidUtf8(row.bytes), row.valid);
        std::string shown = "kept:";
        AppendAsValidUtf8(shown, row.bytes);
        EXPECT_EQ(shown, "kept:" + row.shown);
        // Whatever came in, the result must pass the check that the input may have failed.
        EXPECT_TRUE(IsValidUtf8(shown));
    }
}

TEST(Utf8, DecodesAndEncodesEveryLength) {
    // The rows stand on both sides of each change in length: 7F and 80, 7FF and 800, FFFF and
    // 10000. D7FF and E000 are the neighbours of the surrogate range. As an example, 0x80 splits
    // into 2 and 0 in groups of six bits, which gives C2 80.
    const struct {
        char32_t character;
        std::string_view bytes;
    } rows[] = {
        {U'\0', std::string_view("\0", 1)},
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'é', "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'€', "\xE2\x82\xAC"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {U'😀', "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.character));
        std::string encoded = "x";
        AppendUtf8(encoded, row.character);
        EXPECT_EQ(encoded, std::string("x").append(row.bytes));
        EXPECT_EQ(DecodeUtf8(row.bytes), std::u32string(1, row.character));
        EXPECT_TRUE(IsValidUtf8(row.bytes));
    }
}

TEST(Utf8, RoundTripsEveryCodePoint) {
    std::string encoded;
    std::u32string expected;
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        // Surrogates are not characters and have no valid UTF-8 form. Without them 1,114,112 -
        // 2,048 = 1,112,064 code points remain.
        if (character >= 0xD800 && character <= 0xDFFF) continue;
        // All characters go into one string, so decoding must also find where each one ends among
        // its neighbours.
        AppendUtf8(encoded, character);
        expected.push_back(character);
    }
    EXPECT_TRUE(IsValidUtf8(encoded));
    EXPECT_EQ(DecodeUtf8(encoded), expected);
    std::string shown;
    AppendAsValidUtf8(shown, encoded);
    EXPECT_EQ(shown, encoded);
}

// Windows gives names as UTF-16, which may hold a surrogate without its pair; such a name must
// come back unchanged to open the directory it names.
TEST(Utf8, Utf16RoundTripsThroughWtf8UnpairedSurrogatesToo) {
    const struct {
        std::u16string utf16;
        std::string wtf8;
    } rows[] = {
        {u"", ""},
        {u"a.txt", "a.txt"},
        {u"é€文件", "é€文件"},
        {u"😀", "\xF0\x9F\x98\x80"},
        {{u'a', char16_t{0xD800}, u'b'},
         "a\xED\xA0\x80"
         "b"},                                                               // high alone
        {{char16_t{0xDFFF}}, "\xED\xBF\xBF"},                                // low alone
        {{char16_t{0xDC00}, char16_t{0xD800}}, "\xED\xB0\x80\xED\xA0\x80"},  // reversed pair
        {{char16_t{0xD83D}, char16_t{0xD83D}, char16_t{0xDE00}},
         "\xED\xA0\xBD\xF0\x9F\x98\x80"},             // a high one, then a whole pair
        {{u'x', char16_t{0xD800}}, "x\xED\xA0\x80"},  // high at the end
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wtf8);
        std::string wtf8 = "kept:";
        AppendWtf8(wtf8, row.utf16);
        EXPECT_EQ(wtf8, "kept:" + row.wtf8);
        EXPECT_EQ(Utf16FromWtf8(row.wtf8), row.utf16);
    }
}

TEST(Utf8, BytesOfNoSequenceBecomeReplacementsInUtf16) {
    EXPECT_EQ(Utf16FromWtf8("caf\xE9"), u"caf\uFFFD");
    // Only a whole three-byte surrogate turns back into one unit. ED A0 lacks its last byte, so
    // each of its two bytes becomes a U+FFFD.
    EXPECT_EQ(Utf16FromWtf8("\xED\xA0"), u"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace kobrana
