// A column's text: line sources with edits laid over them, and offsets across both.
#include "column/column_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"

namespace {

using kobrana::column::ColumnText;
using kobrana::column::TextIndex;
using kobrana::column::TextPosition;
using kobrana::column::testing::GivenLines;

// The lines are moved into a source held by shared pointer, so the returned text doesn't depend on
// anything local to this function.
ColumnText TextOf(std::vector<std::string> lines) {
    ColumnText text;
    text.appendSource(std::make_shared<GivenLines>(std::move(lines)));
    return text;
}

// The empty braces are position {0, 0}. Lines come back joined by '\n', with none after the last
// line.
std::u16string Whole(const ColumnText& text) { return text.text({}, text.end()); }

// Every row starts from a new three-line text, so its positions refer to the unedited source. The
// checks cover the resulting text, the returned end and the line count.
TEST(ColumnText, ReplacingJoinsAndSplitsLinesAroundTheSource) {
    struct Row {
        TextPosition from;
        TextPosition to;
        std::u16string inserted;
        std::u16string expected;
        // The place just after the inserted text, or the start of the range when nothing is
        // inserted.
        TextPosition end;
    };
    // Inserting "a\nb\nc" over {1, 1} to {1, 2} cuts "two" into "t" and "o". The first inserted
    // line joins the "t", the last joins the "o", and the end is {3, 1}, after the "c". Deleting
    // {0, 3} to {1, 0} removes just a line break and gives "onetwo".
    const std::vector<Row> rows = {
        {{1, 1}, {1, 1}, u"x", u"one\ntxwo\nthree", {1, 2}},
        {{1, 0}, {1, 3}, u"", u"one\n\nthree", {1, 0}},
        {{0, 3}, {1, 0}, u"", u"onetwo\nthree", {0, 3}},
        {{0, 1}, {2, 4}, u"", u"oe", {0, 1}},
        {{1, 3}, {1, 3}, u"\n", u"one\ntwo\n\nthree", {2, 0}},
        {{1, 1}, {1, 2}, u"a\nb\nc", u"one\nta\nb\nco\nthree", {3, 1}},
        {{2, 5}, {2, 5}, u"报告", u"one\ntwo\nthree报告", {2, 7}},
        {{0, 0}, {2, 5}, u"", u"", {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kobrana::column::Utf8Of(row.expected));
        ColumnText text = TextOf({"one", "two", "three"});
        const TextPosition end = text.replace(row.from, row.to, row.inserted).end;
        EXPECT_EQ(Whole(text), row.expected);
        EXPECT_EQ(end, row.end);
        // A text has one line more than it has line breaks, so the last row, with everything
        // deleted, still has one line.
        EXPECT_EQ(text.lineCount(),
                  std::count(row.expected.begin(), row.expected.end(), u'\n') + 1);
    }
}

// A source without lines leaves the text empty. The first source with lines takes the place of the
// single empty line, giving "a\nb" and not "\na\nb", and a later source starts on a new line.
TEST(ColumnText, AnEmptyTextIsOneEmptyLineAndASourceReplacesIt) {
    ColumnText text;
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.lineCount(), 1);
    text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{}));
    EXPECT_TRUE(text.isEmpty());
    text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{"a", "b"}));
    text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{"c"}));
    EXPECT_EQ(Whole(text), u"a\nb\nc");
    EXPECT_FALSE(text.isEmpty());
}

TEST(ColumnText, CopiesKeepTheirTextWhenTheOriginalIsEdited) {
    ColumnText text = TextOf({"one", "two"});
    // The copy is taken before an edit that covers both lines, so any change made in place to
    // something the two share would show in it.
    const ColumnText before = text;
    text.replace({0, 0}, {1, 3}, u"new");
    EXPECT_EQ(Whole(before), u"one\ntwo");
    EXPECT_EQ(Whole(text), u"new");
}

TEST(ColumnText, SplicesOfEditsRevertAndApplyInTurn) {
    ColumnText text = TextOf({"one", "two", "three", "four"});
    struct Edit {
        TextPosition from;
        TextPosition to;
        std::u16string inserted;
    };
    const std::vector<Edit> edits = {{{1, 1}, {1, 1}, u"x"},
                                     {{3, 0}, {3, 4}, u"4\n5"},
                                     {{0, 2}, {2, 1}, u""},
                                     {{0, 0}, {0, 0}, u"new\n"},
                                     {{1, 3}, {1, 3}, u"y"}};
    // shown[i] is the text before edit i and shown[i + 1] the text after it, so this list is one
    // longer than splices.
    std::vector<std::u16string> shown{Whole(text)};
    std::vector<ColumnText::Splice> splices;
    for (const Edit& edit : edits) {
        splices.push_back(text.replace(edit.from, edit.to, edit.inserted).splice);
        shown.push_back(Whole(text));
    }
    ASSERT_EQ(shown.back(), u"new\nonhyree\n4\n5");
    // Newest first, because a splice fits the text its edit produced. The decrement sits in the
    // condition so that the unsigned index stops at 0 without wrapping round.
    for (std::size_t i = splices.size(); i-- > 0;) {
        text.revert(splices[i]);
        EXPECT_EQ(Whole(text), shown[i]) << i;
    }
    for (std::size_t i = 0; i < splices.size(); ++i) {
        text.apply(splices[i]);
        EXPECT_EQ(Whole(text), shown[i + 1]) << i;
    }
}

TEST(ColumnText, OffsetsAndPositionsAgreeAcrossEditedPieces) {
    // The literal is split after \x9e because a hex escape takes in every hex digit that follows,
    // and "a" is one.
    ColumnText text = TextOf({"alpha", "报告", "",
                              "g\xf0\x9d\x84\x9e"
                              "a"});
    text.replace({1, 1}, {1, 1}, u"x\ny");
    text.replace({4, 4}, {4, 4}, u"!");
    const std::u16string whole = Whole(text);
    ASSERT_EQ(whole, u"alpha\n报x\ny告\n\ng\U0001D11Ea!");
    EXPECT_EQ(text.characterCount(), static_cast<TextIndex>(whole.size()));
    TextIndex offset = 0;
    for (TextIndex line = 0; line < text.lineCount(); ++line) {
        // The column runs up to and including the line's size, as the place before a line break
        // has an offset too: {0, 5} is 5 and {1, 0} is 6. It also stops between the two units of
        // U+1D11E, which must map back exactly.
        for (TextIndex column = 0; column <= static_cast<TextIndex>(text.line(line).size());
             ++column, ++offset) {
            EXPECT_EQ(text.offsetOf({line, column}), offset) << line << ':' << column;
            EXPECT_EQ(text.positionAt(offset), (TextPosition{line, column})) << offset;
        }
    }
    EXPECT_EQ(offset, static_cast<TextIndex>(whole.size()) + 1);
    // Offsets outside the text are clamped to its start or end.
    EXPECT_EQ(text.positionAt(-5), (TextPosition{0, 0}));
    EXPECT_EQ(text.positionAt(static_cast<TextIndex>(whole.size()) + 9), text.end());
}

// Positions count UTF-16 units although the result is UTF-8: 新 is one column but three bytes. The
// first range begins in a source line, crosses the edited one and ends in the source again.
TEST(ColumnText, Utf8OfARangeSpansSourceAndEditedLines) {
    ColumnText text = TextOf({"one", "two", "three", "four"});
    text.replace({1, 0}, {1, 0}, u"新");
    EXPECT_EQ(text.utf8({0, 1}, {3, 2}), "ne\n新two\nthree\nfo");
    EXPECT_EQ(text.utf8({2, 1}, {2, 3}), "hr");
}

// The change is made of whole lines, not the units typed. Inserting "x" into "two" replaces
// "two\n" with "txwo\n", and the equal lines around it are left out.
TEST(ColumnText, ChangeToAnotherStateCoversTheLinesThatDiffer) {
    struct Row {
        TextPosition from;
        TextPosition to;
        std::u16string inserted;
        std::u16string removedText;
        std::u16string insertedText;
    };
    const std::vector<Row> rows = {
        {{1, 1}, {1, 1}, u"x", u"two\n", u"txwo\n"},
        {{2, 5}, {2, 5}, u"\nfour", u"three", u"three\nfour"},
        {{0, 0}, {0, 0}, u"zero\n", u"one\n", u"zero\none\n"},
        {{0, 0}, {2, 5}, u"", u"one\ntwo\nthree", u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kobrana::column::Utf8Of(row.insertedText));
        const ColumnText before = TextOf({"one", "two", "three"});
        ColumnText after = before;
        after.replace(row.from, row.to, row.inserted);
        // One start serves both texts because they are equal up to it. The ends differ: to belongs
        // to before, toInOther to after.
        const ColumnText::Change change = before.changeTo(after);
        EXPECT_EQ(before.text(change.from, change.to), row.removedText);
        EXPECT_EQ(after.text(change.from, change.toInOther), row.insertedText);
    }
}

}  // namespace
