/*
 * Checks how ColumnBuffer joins appended lines into one text and counts them. Breaks stand between
 * lines and not after the last, so the line count cannot be told from emptiness of the text alone.
 * Clearing the buffer or taking its text must bring it back to its starting state, ready for new
 * lines.
 */
#include "listing/column_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace kobrana {
namespace {

TEST(ColumnBuffer, JoinsLinesWithoutTrailingBreak) {
    ColumnBuffer column;
    EXPECT_TRUE(column.empty());
    EXPECT_EQ(column.lineCount(), 0u);
    EXPECT_EQ(column.text(), "");
    column.append("1.a.txt");
    column.append("2.b.txt");
    column.append("3.文件.txt");
    EXPECT_FALSE(column.empty());
    EXPECT_EQ(column.lineCount(), 3u);
    EXPECT_EQ(column.text(), "1.a.txt\n2.b.txt\n3.文件.txt");
}

// A line can be empty (a map line is never empty, but a column must not lose a line either way).
TEST(ColumnBuffer, EmptyLinesStillCount) {
    ColumnBuffer column;
    column.append("");
    EXPECT_EQ(column.lineCount(), 1u);
    // One empty line leaves the text at "" as in a new column, so empty() has to go by lines and
    // not by characters.
    EXPECT_FALSE(column.empty());
    column.append("");
    column.append("x");
    EXPECT_EQ(column.lineCount(), 3u);
    EXPECT_EQ(column.text(), "\n\nx");
}

TEST(ColumnBuffer, ClearForgetsEverything) {
    ColumnBuffer column;
    column.reserve(1024);
    column.append("old");
    column.append("older");
    column.clear();
    EXPECT_TRUE(column.empty());
    EXPECT_EQ(column.lineCount(), 0u);
    EXPECT_EQ(column.text(), "");
    column.append("new");
    // A leading break here would mean that clear() dropped the text but still remembered earlier
    // lines.
    EXPECT_EQ(column.text(), "new");
    EXPECT_EQ(column.lineCount(), 1u);
}

TEST(ColumnBuffer, TakeHandsOverTheTextAndEmpties) {
    ColumnBuffer column;
    column.append("a");
    column.append("b");
    EXPECT_EQ(column.take(), "a\nb");
    EXPECT_TRUE(column.empty());
    EXPECT_EQ(column.text(), "");
    column.append("c");
    EXPECT_EQ(column.take(), "c");
}

}  // namespace
}  // namespace kobrana
