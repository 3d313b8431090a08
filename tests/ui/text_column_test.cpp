// A text column: lines handed to its widget in one batch, and counted as the widget shows them.
#include "ui/text_column.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "qt_printers.h"

namespace {

using kobrana::ui::TextColumn;

TEST(TextColumn, CountsTheLinesItShowsAndNoneWhenEmpty) {
    struct Row {
        std::vector<std::string> lines;
        QString shown;
    };
    // The line break stands between lines, not after the last: two empty lines show as a single
    // break and count as 2, while no lines show nothing and count as 0. The last row checks that
    // UTF-8 input, the replacement character included, arrives unchanged.
    const std::vector<Row> rows = {
        {{}, ""},
        {{"a.txt"}, "a.txt"},
        {{"a.txt", "b.txt", "c.txt"}, "a.txt\nb.txt\nc.txt"},
        {{"", ""}, "\n"},
        {{"报告.txt", "\xef\xbf\xbd.bin"}, QStringLiteral("报告.txt\n\uFFFD.bin")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        QWidget parent;
        TextColumn column(QStringLiteral("Memo1"), &parent);
        for (const std::string& line : row.lines) column.append(line);
        EXPECT_EQ(column.lineCount(), 0u) << "nothing is shown before the batch is handed over";
        column.showPendingLines();
        EXPECT_EQ(column.text(), row.shown);
        EXPECT_EQ(column.lineCount(), row.lines.size());
    }
}

TEST(TextColumn, LaterBatchesFollowWhatIsShownAndClearingEmptiesBoth) {
    QWidget parent;
    TextColumn column(QStringLiteral("Memo2"), &parent);
    column.append("one");
    column.append("two");
    column.showPendingLines();
    column.append("three");
    column.showPendingLines();
    // A second call with nothing pending must add neither a blank line nor "three" again.
    column.showPendingLines();
    EXPECT_EQ(column.text(), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(column.lineCount(), 3u);

    // Cleared while a line is still waiting. The showPendingLines() after it would bring that line
    // up if clear() emptied only the widget.
    column.append("pending");
    column.clear();
    column.showPendingLines();
    EXPECT_TRUE(column.text().isEmpty());
    EXPECT_EQ(column.lineCount(), 0u);
}

TEST(TextColumn, TheWidgetCarriesTheColumnsName) {
    QWidget parent;
    TextColumn column(QStringLiteral("Memo3"), &parent);
    // Finding it through the parent checks two things: the object name, and that the widget was
    // placed below the given parent.
    EXPECT_EQ(parent.findChild<QPlainTextEdit*>(QStringLiteral("Memo3")), column.widget());
}

}  // namespace
