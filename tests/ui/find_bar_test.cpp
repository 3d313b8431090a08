// Finding text in a column: the bar under the columns, finding as one types, going to the next
// and the previous match round the ends, the count, case, and a column of a million lines.
#include "ui/find_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"

namespace {

using kobrana::column::testing::GivenLines;
using kobrana::column::testing::NumberedLines;
using kobrana::ui::ColumnView;
using kobrana::ui::FindBar;
using kobrana::ui::TextPosition;
using kobrana::ui::testing::ColumnWidget;

class FindInAColumn : public kobrana::ui::testing::ShownForm {
  protected:
    // The old text goes first, since appendLines() adds to what is there, and the column takes the
    // focus so that a test can see it come back when the bar closes.
    ColumnView* fill(const char* memo, std::shared_ptr<const kobrana::LineSource> lines) {
        ColumnView* column = ColumnWidget(*form, memo);
        column->clear();
        column->appendLines(std::move(lines));
        column->setFocus();
        return column;
    }
    FindBar* bar() const { return form->FindBar1; }
    QLineEdit* field() const { return bar()->findChild<QLineEdit*>(QStringLiteral("FindField")); }
    void open(ColumnView* column) { QTest::keyClick(column, Qt::Key_F, Qt::ControlModifier); }
    void type(const QString& text) { QTest::keyClicks(field(), text); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(field(), key, modifiers);
    }
    /// The selected match as line, start column and end column.
    static std::vector<qsizetype> selected(const ColumnView* column) {
        // Anchor and caret may stand in either order, so the smaller one is the start. Only the
        // start's line is given because a match here lies in one line; columns count from 0 and
        // the end is one past the match: "TXT" in "beta.TXT" is 5 to 8.
        const TextPosition start = std::min(column->anchorPosition(), column->caretPosition());
        const TextPosition end = std::max(column->anchorPosition(), column->caretPosition());
        return {start.line, start.column, end.column};
    }
    void waitForCount() {
        // The count goes on between events, so each round lets it do another piece. After 2000
        // rounds the wait gives up without a word, and the check of the count that follows fails
        // instead of hanging.
        for (int i = 0; i < 2000 && bar()->counting(); ++i) QApplication::processEvents();
    }
};

TEST_F(FindInAColumn, CtrlFOpensTheBarUnderTheColumnsWithItsControls) {
    ColumnView* column = fill("Memo2", std::make_shared<GivenLines>(std::vector<std::string>{"a"}));
    EXPECT_FALSE(bar()->isVisible());
    open(column);
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(bar()->parentWidget(), static_cast<QWidget*>(form->GroupBox2));
    EXPECT_GE(bar()->y(), form->Splitter1->geometry().bottom());
    EXPECT_EQ(bar()->findChild<QPushButton*>(QStringLiteral("FindPrevious"))->text(),
              QStringLiteral("上一个"));
    EXPECT_EQ(bar()->findChild<QPushButton*>(QStringLiteral("FindNext"))->text(),
              QStringLiteral("下一个"));
    EXPECT_EQ(bar()->findChild<QCheckBox*>(QStringLiteral("FindMatchCase"))->text(),
              QStringLiteral("区分大小写"));
    EXPECT_FALSE(bar()->findChild<QCheckBox*>(QStringLiteral("FindMatchCase"))->isChecked());
    ASSERT_NE(bar()->findChild<QToolButton*>(QStringLiteral("FindClose")), nullptr);

    key(Qt::Key_Escape);
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_TRUE(column->hasFocus());
    open(column);
    QTest::mouseClick(bar()->findChild<QToolButton*>(QStringLiteral("FindClose")), Qt::LeftButton);
    EXPECT_FALSE(bar()->isVisible());
}

TEST_F(FindInAColumn, FindsAsOneTypesFromTheCaretAndStepsRoundBothEnds) {
    ColumnView* column = fill("Memo1", std::make_shared<GivenLines>(std::vector<std::string>{
                                           "alpha.txt", "beta.TXT", "gamma", "delta.txt"}));
    // "alpha.txt" and its line break take offsets 0 to 9, so "beta.TXT" starts at 10, and 12 is
    // just a place inside it.
    column->setCaretOffset(column->lineRangeAt(12).first);  // the start of "beta.TXT"
    open(column);
    // The first "t" from there is the third letter of "beta", columns 2 to 3; the two letters
    // typed next make "txt", which moves the match along the same line.
    type(QStringLiteral("t"));
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{1, 2, 3}));
    type(QStringLiteral("xt"));
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{1, 5, 8}));
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 2 个，共 3 个"));

    // Each step starts from the match the one before left. From match 2 the forward keys go 3, 1,
    // 2, 3 and Shift goes back 2, 1, 3, so both ends are passed; the order of the rows matters.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<qsizetype> selected;
        QString count;
    } steps[] = {
        {Qt::Key_Return, {}, {3, 6, 9}, QStringLiteral("第 3 个，共 3 个")},
        {Qt::Key_Return, {}, {0, 6, 9}, QStringLiteral("第 1 个，共 3 个")},
        {Qt::Key_F3, {}, {1, 5, 8}, QStringLiteral("第 2 个，共 3 个")},
        {Qt::Key_F3, {}, {3, 6, 9}, QStringLiteral("第 3 个，共 3 个")},
        {Qt::Key_Return, Qt::ShiftModifier, {1, 5, 8}, QStringLiteral("第 2 个，共 3 个")},
        {Qt::Key_F3, Qt::ShiftModifier, {0, 6, 9}, QStringLiteral("第 1 个，共 3 个")},
        {Qt::Key_F3, Qt::ShiftModifier, {3, 6, 9}, QStringLiteral("第 3 个，共 3 个")},
    };
    for (const auto& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(selected(column), step.selected);
        EXPECT_EQ(bar()->countText(), step.count);
    }
    QTest::mouseClick(bar()->findChild<QPushButton*>(QStringLiteral("FindPrevious")),
                      Qt::LeftButton);
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{1, 5, 8}));
    QTest::mouseClick(bar()->findChild<QPushButton*>(QStringLiteral("FindNext")), Qt::LeftButton);
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{3, 6, 9}));

    // Case counts only when asked to.
    bar()->findChild<QCheckBox*>(QStringLiteral("FindMatchCase"))->setChecked(true);
    field()->selectAll();
    type(QStringLiteral("TXT"));
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{1, 5, 8}));
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 1 个，共 1 个"));
    EXPECT_EQ(column->text(), QStringLiteral("alpha.txt\nbeta.TXT\ngamma\ndelta.txt"));
}

TEST_F(FindInAColumn, NothingFoundIsSaidByTheCountAndTheField) {
    ColumnView* column =
        fill("Memo3", std::make_shared<GivenLines>(std::vector<std::string>{"a=/x/a", "b=/x/b"}));
    // Offset 3 is between the '/' and the "x" of the first line, so "/x/" at columns 2 to 5 there
    // begins before the caret.
    column->setCaretOffset(3);
    open(column);
    type(QStringLiteral("zz"));
    EXPECT_EQ(bar()->countText(), QStringLiteral("未找到"));
    EXPECT_TRUE(field()->property("notFound").toBool());
    EXPECT_NE(field()->palette().color(QPalette::Base), bar()->palette().color(QPalette::Base));
    // A search without a match must leave the caret where it was, as the search for "/X/" below
    // starts from it.
    EXPECT_EQ(column->caretOffset(), 3);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type(QStringLiteral("/X/"));
    EXPECT_FALSE(field()->property("notFound").toBool());
    // The caret stood past the first line's "/x/", so the search went on to the second.
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 2 个，共 2 个"));
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{1, 2, 5}));
}

TEST_F(FindInAColumn, AMillionLinesFindTheLastAndCountBetweenEvents) {
    ColumnView* column = fill("Memo2", std::make_shared<NumberedLines>(1'000'000));
    open(column);
    type(QStringLiteral("line 1000000"));
    // Lines count from 0, so number 1000000 is index 999999; the 12 characters of the text lie at
    // columns 13 to 25. The match must be there at once, before the count is waited for.
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{999'999, 13, 25}));
    EXPECT_EQ(column->firstVisibleLine() <= 999'999, true);
    EXPECT_TRUE(column->characterRect(column->caretOffset() - 1).isValid());
    waitForCount();
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 1 个，共 1 个"));

    field()->selectAll();
    type(QStringLiteral("line 99999"));
    // The search starts from the last line, which does not match, and goes round to number 99999
    // at index 99998, the first of eleven.
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{99'998, 13, 23}));
    waitForCount();
    // line 99999 and line 999990 to 999999.
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 1 个，共 11 个"));
    // Back from the first match goes round to the last.
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{999'998, 13, 23}));
    waitForCount();
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 11 个，共 11 个"));
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{999'997, 13, 23}));
    waitForCount();
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 10 个，共 11 个"));
}

// An edit in the column makes the count out of date, so it goes until the next search.
TEST_F(FindInAColumn, AnEditForgetsTheCount) {
    ColumnView* column =
        fill("Memo1", std::make_shared<GivenLines>(std::vector<std::string>{"ab", "ab"}));
    open(column);
    type(QStringLiteral("ab"));
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 1 个，共 2 个"));
    // Puts an "x" before the first "ab", which now lies at columns 1 to 3; the old count must go
    // at once, with no search in between.
    column->replaceRange(0, 0, QStringLiteral("x"));
    EXPECT_EQ(bar()->countText(), QString());
    key(Qt::Key_Return);
    EXPECT_EQ(selected(column), (std::vector<qsizetype>{0, 1, 3}));
    EXPECT_EQ(bar()->countText(), QStringLiteral("第 1 个，共 2 个"));
}

// 自动换行 in any column's menu turns wrapping off and on in all three.
TEST_F(FindInAColumn, WrappingFromOneColumnsMenuGoesForAllThree) {
    const std::vector<ColumnView*> columns = {
        ColumnWidget(*form, "Memo1"), ColumnWidget(*form, "Memo2"), ColumnWidget(*form, "Memo3")};
    for (ColumnView* column : columns) EXPECT_TRUE(column->wrapsLines());
    const auto toggle = [](ColumnView* column) {
        // A new menu is made for each call and belongs to the caller, hence the unique_ptr. The
        // loop ends at the first action with the text, and a menu without it is reported as a
        // failure.
        const std::unique_ptr<QMenu> menu(column->createContextMenu());
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("自动换行")) return action->trigger();
        }
        ADD_FAILURE() << "no 自动换行";
    };
    // Off from the second column and on again from the third: the setting is one for all,
    // whichever of these menus is used.
    toggle(columns[1]);
    for (ColumnView* column : columns) {
        EXPECT_FALSE(column->wrapsLines());
        EXPECT_TRUE(column->horizontalScrollBar()->isEnabled());
    }
    toggle(columns[2]);
    for (ColumnView* column : columns) EXPECT_TRUE(column->wrapsLines());
}

}  // namespace
