/*
 * Checks a text whose lines come from shared sources until they are edited. LinesOf builds it from
 * a source that makes a line when asked, replace() edits between two positions and returns the
 * place after the inserted text, and text() reads everything back joined by CRLF. A position is a
 * line and a unit within it, and offsetOf() and positionAt() convert it to and from one running
 * offset.
 */
#include "win32/column_lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kobrana::win32 {
namespace {

// Lines "name0".."name{count-1}", counting how many were asked for one by one.
class NumberedLines final : public LineSource {
  public:
    explicit NumberedLines(std::size_t count) : count_(count) {}
    std::size_t lineCount() const override { return count_; }
    // Adds to what `out` already holds, and doesn't check the index against the count.
    void appendLine(std::size_t index, std::string& out) const override {
        out += "name" + std::to_string(index);
    }

  private:
    std::size_t count_;
};

ColumnLines LinesOf(std::size_t count) {
    ColumnLines lines;
    // Nothing else holds the source, so the column has to keep it alive for later reads.
    lines.append(std::make_shared<NumberedLines>(count));
    return lines;
}

TEST(ColumnLines, ReplacingKeepsTheUntouchedLinesOfTheSource) {
    struct Row {
        const char* what;
        TextPosition from, to;
        std::wstring inserted;
        std::wstring expected;
        TextPosition end;
    };
    const std::vector<Row> rows = {
        {"typing in a line", {1, 4}, {1, 4}, L"X", L"name0\r\nnameX1\r\nname2", {1, 5}},
        {"a line break", {1, 2}, {1, 2}, L"\r\n", L"name0\r\nna\r\nme1\r\nname2", {2, 0}},
        {"joining two lines", {0, 5}, {1, 0}, L"", L"name0name1\r\nname2", {0, 5}},
        {"across all lines", {0, 1}, {2, 4}, L"a\nb", L"na\r\nb2", {1, 1}},
        {"a bare return is a break",
         {2, 5},
         {2, 5},
         L"\rz",
         L"name0\r\nname1\r\nname2\r\nz",
         {3, 1}},
        {"a place beyond the text is its end",
         {9, 9},
         {9, 9},
         L"!",
         L"name0\r\nname1\r\nname2!",
         {2, 6}},
    };
    for (const Row& row : rows) {
        ColumnLines lines = LinesOf(3);
        EXPECT_EQ(lines.replace(row.from, row.to, row.inserted), row.end) << row.what;
        EXPECT_EQ(lines.text({}, lines.end()), row.expected) << row.what;
    }
}

TEST(ColumnLines, AnEditInAMillionLinesLeavesTheOthersToTheSource) {
    ColumnLines lines = LinesOf(1'000'000);
    lines.replace({500'000, 0}, {500'000, 0}, L"x");
    // This edit falls in a line that was already changed, so it must build on the "x" and not on
    // the source's line.
    lines.replace({500'000, 1}, {500'000, 1}, L"y");
    EXPECT_EQ(lines.lineCount(), 1'000'000u);
    EXPECT_EQ(lines.line(499'999), L"name499999");
    EXPECT_EQ(lines.line(500'000), L"xyname500000");
    EXPECT_EQ(lines.line(999'999), L"name999999");
}

TEST(ColumnLines, OffsetsCountLineBreaksAsTwoUnitsAsAnEditControlDoes) {
    ColumnLines lines = LinesOf(3);
    struct Row {
        TextPosition position;
        std::uint64_t offset;
    };
    for (const Row& row : {Row{{0, 0}, 0}, Row{{0, 5}, 5}, Row{{1, 0}, 7}, Row{{2, 5}, 19}}) {
        EXPECT_EQ(lines.offsetOf(row.position), row.offset);
        EXPECT_EQ(lines.positionAt(row.offset), row.position);
    }
    EXPECT_EQ(lines.length(), 19u);
    // Between "\r" and "\n", and past the end.
    EXPECT_EQ(lines.positionAt(6), (TextPosition{0, 5}));
    EXPECT_EQ(lines.positionAt(100), (TextPosition{2, 5}));
}

TEST(ColumnLines, AnEmptyColumnHasNoLinesUntilTypedInto) {
    ColumnLines lines;
    EXPECT_EQ(lines.lineCount(), 0u);
    EXPECT_EQ(lines.length(), 0u);
    EXPECT_EQ(lines.replace({}, {}, L"a\r\nb"), (TextPosition{1, 1}));
    EXPECT_EQ(lines.lineCount(), 2u);
    EXPECT_EQ(lines.text({}, lines.end()), L"a\r\nb");
}

TEST(ColumnLines, SourcesFollowEachOther) {
    ColumnLines lines = LinesOf(2);
    lines.append(std::make_shared<NumberedLines>(1));
    EXPECT_EQ(lines.text({}, lines.end()), L"name0\r\nname1\r\nname0");
    // Joins the last line of one source to the first of the next, whose own numbering starts at 0
    // again.
    lines.replace({1, 5}, {2, 0}, L"");
    EXPECT_EQ(lines.text({}, lines.end()), L"name0\r\nname1name0");
}

}  // namespace
}  // namespace kobrana::win32
