// A column's lines: those of its sources, shown and counted.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/ui/qt_printers.h"
#include "ui/column_view.h"

namespace {

using kobrana::ui::ColumnView;

using Lines = kobrana::column::testing::GivenLines;

TEST(ColumnLines, CountsTheLinesItShowsAndNoneWhenEmpty) {
    struct Row {
        std::vector<std::string> lines;
        QString shown;
    };
    // Breaks stand between lines and none follows the last. Two empty lines therefore show as a
    // single "\n" and count as 2, while a source of no lines shows an empty text and counts 0.
    const std::vector<Row> rows = {
        {{}, ""},
        {{"a.txt"}, "a.txt"},
        {{"a.txt", "b.txt", "c.txt"}, "a.txt\nb.txt\nc.txt"},
        {{"", ""}, "\n"},
        {{"报告.txt", "\xef\xbf\xbd.bin"}, QStringLiteral("报告.txt\n\uFFFD.bin")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        ColumnView column;
        column.appendLines(std::make_shared<Lines>(row.lines));
        EXPECT_EQ(column.text(), row.shown);
        EXPECT_EQ(column.lineCount(), static_cast<qsizetype>(row.lines.size()));
    }
}

TEST(ColumnLines, LaterSourcesFollowWhatIsShownAndClearingEmptiesIt) {
    ColumnView column;
    column.appendLines(std::make_shared<Lines>(std::vector<std::string>{"one", "two"}));
    column.appendLines(std::make_shared<Lines>(std::vector<std::string>{"three"}));
    // A source without lines must add neither a line nor a break. A stray break here would end the
    // text in "\n" after "three" and raise the count from 3 to 4.
    column.appendLines(std::make_shared<Lines>(std::vector<std::string>{}));
    EXPECT_EQ(column.text(), QStringLiteral("one\ntwo\nthree"));
    // The count runs on across sources: 2 + 1 + 0.
    EXPECT_EQ(column.lineCount(), 3);

    column.clear();
    EXPECT_TRUE(column.text().isEmpty());
    EXPECT_EQ(column.lineCount(), 0);
}

}  // namespace
