// The column's viewport over a shaper whose units are one pixel wide and rows one pixel high.
#include "column/column_viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/column/plain_shaper.h"

namespace kobrana::column {

// Found by the test's printer through the type's namespace.
static void PrintTo(const RowPlace& place, std::ostream* out) {
    *out << "{" << place.line << ", " << place.row << "}";
}

namespace {

using testing::GivenLines;
using testing::PlainShaper;

// A text, a shaper and a viewport over both, ten units wide and four rows high unless a test says
// otherwise. The viewport is built while the text is still empty, and the constructor body then
// adds the lines and sets the wrapping and size.
struct Fixture {
    explicit Fixture(std::vector<std::string> lines, double width = 10, double height = 4,
                     bool wraps = true) {
        text.appendSource(std::make_shared<GivenLines>(std::move(lines)));
        viewport.setWrapsLines(wraps);
        viewport.setSize(width, height);
    }
    ColumnText text;
    PlainShaper shaper;
    // Declared last because members are constructed in declaration order, and the viewport is
    // given the other two.
    ColumnViewport viewport{text, shaper};
};

// One line of 'a's per length, so with one-pixel units the length is also the line's width.
std::vector<std::string> Lines(std::initializer_list<std::size_t> lengths) {
    std::vector<std::string> lines;
    for (const std::size_t length : lengths) lines.emplace_back(length, 'a');
    return lines;
}

TEST(ColumnViewport, PagesMoveTheScreenButOneRowWithWrappingOnAndOff) {
    struct Row {
        bool wraps;
        double height;
        int pageRows;
        RowPlace afterTwoPages;
    };
    // Ten lines of 25 units: three rows each at width 10 when wrapping.
    const std::vector<Row> rows = {
        {true, 4, 3, {2, 0}},
        {true, 1, 1, {0, 2}},
        {false, 4, 3, {6, 0}},
        {false, 2.5, 1, {2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.wraps) + " " + std::to_string(row.height));
        Fixture fixture(std::vector<std::string>(10, std::string(25, 'a')), 10, row.height,
                        row.wraps);
        EXPECT_EQ(fixture.viewport.pageRows(), row.pageRows);
        fixture.viewport.scrollRows(2 * fixture.viewport.pageRows());
        EXPECT_EQ(fixture.viewport.top(), row.afterTwoPages);
    }
}

TEST(ColumnViewport, EnsureVisibleScrollsTheLeastToShowAPlace) {
    struct Row {
        RowPlace top;
        TextPosition position;
        RowPlace expected;
    };
    // Lines of 5, 25, 5, 35 and 5 units: 1, 3, 1, 4 and 1 rows at width 10; 4 rows in view.
    const std::vector<Row> rows = {
        {{0, 0}, {1, 12}, {0, 0}},  // on the third row: in view already
        {{0, 0}, {1, 22}, {0, 0}},  // on the bottom row
        {{0, 0}, {2, 3}, {1, 0}},   // below: on the bottom row
        {{0, 0}, {3, 35}, {3, 0}},  // the end of a line: its last row at the bottom
        {{3, 2}, {1, 0}, {1, 0}},   // above: on the top row
        {{3, 2}, {3, 19}, {3, 1}},  // a row of the top line above the screen
        {{0, 0}, {4, 5}, {3, 1}},   // the last screen
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.position.line) + ":" +
                     std::to_string(row.position.column));
        Fixture fixture(Lines({5, 25, 5, 35, 5}));
        fixture.viewport.setTop(row.top);
        fixture.viewport.ensureVisible(row.position);
        EXPECT_EQ(fixture.viewport.top(), row.expected);
    }
}

TEST(ColumnViewport, TheVerticalBarCountsLinesAndItsEndShowsTheLastScreen) {
    Fixture fixture(Lines({5, 5, 5, 5, 45}));
    // The last line's five rows take more than the screen: the last screen starts within it.
    EXPECT_EQ(fixture.viewport.lastTop(), (RowPlace{4, 1}));
    // The maximum is the line of the last top, not a count of rows, so the tall last line counts
    // as a single step.
    EXPECT_EQ(fixture.viewport.verticalBar(), (ColumnViewport::Bar{4, 4, 0}));
    fixture.viewport.scrollToBarLine(2);
    EXPECT_EQ(fixture.viewport.top(), (RowPlace{2, 0}));
    fixture.viewport.scrollToBarLine(4);
    EXPECT_EQ(fixture.viewport.top(), (RowPlace{4, 1}));
    // A top past the last screen is pulled back to it.
    fixture.viewport.setTop({4, 4});
    EXPECT_EQ(fixture.viewport.top(), (RowPlace{4, 1}));
}

TEST(ColumnViewport, TheHorizontalBarReachesTheWidestLineSeenAndNothingWhileWrapping) {
    Fixture fixture(Lines({5, 30, 12, 5, 5, 80}), 10, 4, false);
    // No line has been measured yet, so there is nothing to scroll to.
    EXPECT_EQ(fixture.viewport.horizontalBar().maximum, 0);
    // Called for its effect: it measures the four lines in view. The widest is 30, so the maximum
    // becomes 30 - 10 = 20. The line of 80 is below the screen and doesn't count yet.
    fixture.viewport.visibleRows();
    EXPECT_EQ(fixture.viewport.horizontalBar(), (ColumnViewport::Bar{20, 10, 0}));
    // Column 25 is brought to the right edge, the least scroll that shows it: 25 - 10 = 15.
    fixture.viewport.ensureVisible({1, 25});
    EXPECT_EQ(fixture.viewport.left(), 15);
    EXPECT_EQ(fixture.viewport.horizontalBar().position, 15);
    fixture.viewport.setLeft(100);
    EXPECT_EQ(fixture.viewport.left(), 20);
    fixture.viewport.setWrapsLines(true);
    EXPECT_EQ(fixture.viewport.horizontalBar(), (ColumnViewport::Bar{0, 10, 0}));
    EXPECT_EQ(fixture.viewport.left(), 0);
}

TEST(ColumnViewport, TogglingWrappingKeepsTheTopLineAtTheTop) {
    Fixture fixture(std::vector<std::string>(20, std::string(25, 'a')));
    fixture.viewport.setTop({7, 2});
    fixture.viewport.setWrapsLines(false);
    EXPECT_EQ(fixture.viewport.top(), (RowPlace{7, 0}));
    EXPECT_EQ(fixture.viewport.rowCount(7), 1);
    fixture.viewport.setTop({9, 0});
    fixture.viewport.setWrapsLines(true);
    EXPECT_EQ(fixture.viewport.top(), (RowPlace{9, 0}));
    EXPECT_EQ(fixture.viewport.rowCount(9), 3);
}

TEST(ColumnViewport, RowsPlacesAndPointsWithinAWrappedLine) {
    // The 25 units wrap into rows starting at 0, 10 and 20, and the second line is the fourth row
    // on screen.
    Fixture fixture(Lines({25, 5}));
    EXPECT_EQ(fixture.viewport.rowOf({0, 9}), (RowPlace{0, 0}));
    // The end of a wrapped row is where the next one starts.
    EXPECT_EQ(fixture.viewport.rowOf({0, 10}), (RowPlace{0, 1}));
    EXPECT_EQ(fixture.viewport.xOf({0, 13}), 3);
    const ColumnLayout::Row row = fixture.viewport.rowAt({0, 13});
    EXPECT_EQ(row.start, 10);
    EXPECT_EQ(row.end, 20);
    EXPECT_TRUE(row.wrapped);
    // The last row of a line ends at the line's own end, so it isn't wrapped.
    EXPECT_FALSE(fixture.viewport.rowAt({0, 25}).wrapped);
    // Past a wrapped row's end the caret stays before its last character.
    EXPECT_EQ(fixture.viewport.positionAt(50, 1), (TextPosition{0, 19}));
    EXPECT_EQ(fixture.viewport.positionAt(50, 2), (TextPosition{0, 25}));
    // A point below all rows is taken as being on the last one.
    EXPECT_EQ(fixture.viewport.positionAt(3, 9), (TextPosition{1, 3}));
    // The last argument is the x to keep: two rows down from row 0 at x 4 is 20 + 4 = 24.
    EXPECT_EQ(fixture.viewport.rowsAway({0, 4}, 2, 4), (TextPosition{0, 24}));
    EXPECT_EQ(fixture.viewport.rowsAway({0, 24}, 1, 4), (TextPosition{1, 4}));
    // Moving past the last row gives no position instead of staying on it, so a caller can tell
    // the two apart.
    EXPECT_EQ(fixture.viewport.rowsAway({1, 0}, 1, 0), std::nullopt);
}

TEST(ColumnViewport, ALineLongerThanTheCacheIsShapedInPiecesAroundWhatIsInView) {
    constexpr std::size_t kLength = 3'000'000;
    for (const bool wraps : {false, true}) {
        SCOPED_TRACE(wraps ? "wrapping" : "not wrapping");
        Fixture fixture({std::string(kLength, 'a'), "b"}, 100, 10, wraps);
        fixture.viewport.setTop({});
        fixture.viewport.trim();
        // Reset here so that the bound below covers the first screen and not the shaping done
        // during setup.
        fixture.shaper.unitsAsked = 0;
        // The first screen shapes only its rows, and the pieces around them.
        std::size_t shownUnits = 0;
        for (const ColumnViewport::VisibleRow& row : fixture.viewport.visibleRows()) {
            for (const ColumnViewport::VisiblePiece& piece : fixture.viewport.visiblePieces(row)) {
                shownUnits += static_cast<std::size_t>(piece.end - piece.start);
            }
        }
        // The pieces must cover at least the 100-pixel width. They may reach beyond it, as they
        // aren't cut at the screen's edge.
        EXPECT_GE(shownUnits, 100u);
        // The bound is in pieces and doesn't grow with the line's length.
        EXPECT_LT(fixture.shaper.unitsAsked, 4 * ColumnViewport::kPieceUnits);
        // The end of the line is reached in pieces, none of them long.
        const TextPosition end{0, static_cast<TextIndex>(kLength)};
        fixture.viewport.ensureVisible(end);
        EXPECT_LE(fixture.shaper.longestAsked, 2 * ColumnViewport::kPieceUnits);
        // 3,000,000 is a multiple of 100, so the last wrapped row is exactly full. The end of the
        // line stays at x 100 on that row instead of opening an empty one, which keeps the count
        // at 30,000.
        EXPECT_EQ(fixture.viewport.xOf(end), wraps ? 100 : static_cast<double>(kLength));
        EXPECT_EQ(fixture.viewport.rowCount(0), wraps ? static_cast<int>(kLength / 100) : 1);
        const std::vector<ColumnViewport::VisibleRow> rows = fixture.viewport.visibleRows();
        // Searched from the back because the line "b" may be in view after the long one.
        const auto last = std::find_if(rows.rbegin(), rows.rend(),
                                       [](const auto& row) { return row.place.line == 0; });
        ASSERT_NE(last, rows.rend());
        const std::vector<ColumnViewport::VisiblePiece> pieces =
            fixture.viewport.visiblePieces(*last);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back().end, static_cast<TextIndex>(kLength));
        // Without wrapping, the view has scrolled until the end is at its right edge, so x 100 is
        // the end in both cases.
        EXPECT_EQ(fixture.viewport.positionAt(100, last->y), end);
        fixture.viewport.trim();
    }
}

TEST(ColumnViewport, APieceEndsAfterASeparatorNearItsLimitAndNeverWithinACharacter) {
    struct Row {
        std::u16string text;
        TextIndex limit;
        TextIndex expected;
    };
    // "ab/cdefgh" with limit 6 ends at 3, after the slash. The emoji takes units 3 and 4, so limit
    // 4 would split it and the piece ends at 3; likewise "e" stays with its combining accent.
    // Without a separator the limit itself is used, or the end of a shorter text.
    const std::vector<Row> rows = {
        {u"abcdef", 10, 6},          {u"ab/cdefgh", 6, 3},     {u"abcdefgh", 4, 4},
        {u"abc\U0001F600def", 4, 3}, {u"abce\u0301fgh", 4, 3},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PieceEnd(row.text, 0, row.limit), row.expected);
    }
}

TEST(ColumnViewport, AnEditOfOneLineLaysOutThatLineAgain) {
    Fixture fixture(Lines({5, 5}));
    // Asking before the edit makes the viewport lay out the line, so the count of 3 for 25 units
    // shows that the earlier result was replaced.
    EXPECT_EQ(fixture.viewport.rowCount(0), 1);
    fixture.text.replace({0, 5}, {0, 5}, std::u16string(20, u'x'));
    // The viewport has to be told after the text has changed, as it lays the line out again from
    // the new text.
    fixture.viewport.linesChanged(0, 0, 2);
    EXPECT_EQ(fixture.viewport.rowCount(0), 3);
    // The composition takes up room without being in the text: 10 + 5 units need two rows.
    // Clearing it must lay the line out once more.
    fixture.viewport.setComposition(TextPosition{1, 0}, std::u16string(10, u'c'));
    EXPECT_EQ(fixture.viewport.rowCount(1), 2);
    fixture.viewport.setComposition(std::nullopt, {});
    EXPECT_EQ(fixture.viewport.rowCount(1), 1);
}

}  // namespace
}  // namespace kobrana::column
