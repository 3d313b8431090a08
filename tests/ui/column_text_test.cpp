// A column's text: line sources with edits laid over them, and offsets across both.
#include "ui/column_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "line_sources.h"
#include "qt_printers.h"

namespace {

using kobrana::ui::ColumnText;
using kobrana::ui::TextPosition;
using kobrana::ui::testing::GivenLines;

// The lines are moved into a shared source, so the text reads them through the pointer and starts
// with no edits of its own.
ColumnText TextOf(std::vector<std::string> lines) {
    ColumnText text;
    text.appendSource(std::make_shared<GivenLines>(std::move(lines)));
    return text;
}

QString Whole(const ColumnText& text) { return text.text({}, text.end()); }

TEST(ColumnText, ReplacingJoinsAndSplitsLinesAroundTheSource) {
    struct Row {
        TextPosition from;
        TextPosition to;
        QString inserted;
        QString expected;
        TextPosition end;
    };
    const std::vector<Row> rows = {
        {{1, 1}, {1, 1}, "x", "one\ntxwo\nthree", {1, 2}},
        {{1, 0}, {1, 3}, "", "one\n\nthree", {1, 0}},
        {{0, 3}, {1, 0}, "", "onetwo\nthree", {0, 3}},
        {{0, 1}, {2, 4}, "", "oe", {0, 1}},
        {{1, 3}, {1, 3}, "\n", "one\ntwo\n\nthree", {2, 0}},
        {{1, 1}, {1, 2}, "a\nb\nc", "one\nta\nb\nco\nthree", {3, 1}},
        {{2, 5}, {2, 5}, "报告", "one\ntwo\nthree报告", {2, 7}},
        {{0, 0}, {2, 5}, "", "", {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected.toStdString());
        ColumnText text = TextOf({"one", "two", "three"});
        const TextPosition end = text.replace(row.from, row.to, row.inserted).end;
        EXPECT_EQ(Whole(text), row.expected);
        EXPECT_EQ(end, row.end);
        // Breaks plus one also holds for the last row, where the emptied text still counts one
        // line.
        EXPECT_EQ(text.lineCount(), row.expected.count(QLatin1Char('\n')) + 1);
    }
}

TEST(ColumnText, AnEmptyTextIsOneEmptyLineAndASourceReplacesIt) {
    ColumnText text;
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.lineCount(), 1);
    text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{}));
    EXPECT_TRUE(text.isEmpty());
    // The empty line of an empty text is no real line: had it been kept, the result would begin
    // with a break before "a".
    text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{"a", "b"}));
    text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{"c"}));
    EXPECT_EQ(Whole(text), QStringLiteral("a\nb\nc"));
    EXPECT_FALSE(text.isEmpty());
}

TEST(ColumnText, CopiesKeepTheirTextWhenTheOriginalIsEdited) {
    ColumnText text = TextOf({"one", "two"});
    const ColumnText before = text;
    // The edit runs to {1, 3}, the end of the text, so nothing of the original remains to hide a
    // copy that shares its edits.
    text.replace({0, 0}, {1, 3}, QStringLiteral("new"));
    EXPECT_EQ(Whole(before), QStringLiteral("one\ntwo"));
    EXPECT_EQ(Whole(text), QStringLiteral("new"));
}

TEST(ColumnText, SplicesOfEditsRevertAndApplyInTurn) {
    ColumnText text = TextOf({"one", "two", "three", "four"});
    struct Edit {
        TextPosition from;
        TextPosition to;
        QString inserted;
    };
    const std::vector<Edit> edits = {{{1, 1}, {1, 1}, "x"},
                                     {{3, 0}, {3, 4}, "4\n5"},
                                     {{0, 2}, {2, 1}, ""},
                                     {{0, 0}, {0, 0}, "new\n"},
                                     {{1, 3}, {1, 3}, "y"}};
    // shown[i] is the text before edit i and shown[i + 1] the text after it, so this list is one
    // longer than the splices.
    std::vector<QString> shown{Whole(text)};
    std::vector<ColumnText::Splice> splices;
    for (const Edit& edit : edits) {
        splices.push_back(text.replace(edit.from, edit.to, edit.inserted).splice);
        shown.push_back(Whole(text));
    }
    ASSERT_EQ(shown.back(), QStringLiteral("new\nonhyree\n4\n5"));
    // The test comes before the decrement, so the unsigned index runs from the last splice down to
    // 0 without wrapping. The newest edit goes first because the positions of each one were given
    // in the text its predecessors had left.
    for (std::size_t i = splices.size(); i-- > 0;) {
        text.revert(splices[i]);
        EXPECT_EQ(Whole(text), shown[i]) << i;
    }
    // The same splices serve again after being reverted, which is what redo needs.
    for (std::size_t i = 0; i < splices.size(); ++i) {
        text.apply(splices[i]);
        EXPECT_EQ(Whole(text), shown[i + 1]) << i;
    }
}

TEST(ColumnText, OffsetsAndPositionsAgreeAcrossEditedPieces) {
    // The clef takes four bytes in UTF-8 but two units in a QString, so counting bytes or code
    // points would give wrong offsets. The literal is broken before "a", which would otherwise be
    // read as one more hex digit.
    ColumnText text = TextOf({"alpha", "报告", "",
                              "g\xf0\x9d\x84\x9e"
                              "a"});
    text.replace({1, 1}, {1, 1}, QStringLiteral("x\ny"));
    // The break inserted above made the last line number 4, and "g", two units of clef and "a" put
    // its end at column 4.
    text.replace({4, 4}, {4, 4}, QStringLiteral("!"));
    const QString whole = Whole(text);
    ASSERT_EQ(whole, QStringLiteral("alpha\n报x\ny告\n\ng\U0001D11Ea!"));
    EXPECT_EQ(text.characterCount(), whole.size());
    qsizetype offset = 0;
    for (qsizetype line = 0; line < text.lineCount(); ++line) {
        for (qsizetype column = 0; column <= text.line(line).size(); ++column, ++offset) {
            EXPECT_EQ(text.offsetOf({line, column}), offset) << line << ':' << column;
            EXPECT_EQ(text.positionAt(offset), (TextPosition{line, column})) << offset;
        }
    }
    EXPECT_EQ(offset, whole.size() + 1);
    // Offsets outside the text are clamped to its start or its end.
    EXPECT_EQ(text.positionAt(-5), (TextPosition{0, 0}));
    EXPECT_EQ(text.positionAt(whole.size() + 9), text.end());
}

TEST(ColumnText, Utf8OfARangeSpansSourceAndEditedLines) {
    ColumnText text = TextOf({"one", "two", "three", "four"});
    text.replace({1, 0}, {1, 0}, QStringLiteral("新"));
    // Columns count characters here too, although the result is in bytes: the edited line
    // contributes three bytes for its first character.
    EXPECT_EQ(text.utf8({0, 1}, {3, 2}), QByteArray("ne\n新two\nthree\nfo"));
    EXPECT_EQ(text.utf8({2, 1}, {2, 3}), QByteArray("hr"));
}

TEST(ColumnText, ChangeToAnotherStateCoversTheLinesThatDiffer) {
    struct Row {
        TextPosition from;
        TextPosition to;
        QString inserted;
        QString removedText;
        QString insertedText;
    };
    const std::vector<Row> rows = {
        {{1, 1}, {1, 1}, "x", "two\n", "txwo\n"},
        {{2, 5}, {2, 5}, "\nfour", "three", "three\nfour"},
        {{0, 0}, {0, 0}, "zero\n", "one\n", "zero\none\n"},
        {{0, 0}, {2, 5}, "", "one\ntwo\nthree", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.insertedText.toStdString());
        const ColumnText before = TextOf({"one", "two", "three"});
        ColumnText after = before;
        after.replace(row.from, row.to, row.inserted);
        // One start serves both texts, since they agree up to it; the end is given once for each.
        // The range covers whole lines, so typing "x" into "two" reports "two\n" replaced by
        // "txwo\n", and not the single letter.
        const ColumnText::Change change = before.changeTo(after);
        EXPECT_EQ(before.text(change.from, change.to), row.removedText);
        EXPECT_EQ(after.text(change.from, change.toInOther), row.insertedText);
    }
}

}  // namespace
