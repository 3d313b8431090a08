// The columns' caption: a chosen path too long for it is elided in the middle inside the frame,
// while the caption's text and its tooltip keep the whole path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/elided_title_group_box.h"

namespace {

using kobrana::ui::ElidedTitleGroupBox;
using kobrana::ui::testing::ColumnWidget;
using kobrana::ui::testing::FixtureFiles;
using kobrana::ui::testing::ShownCaption;

const QString kEllipsis = QStringLiteral("…");

class ElidedCaption : public kobrana::ui::testing::ListingForm {
  protected:
    // The base's set-up runs first because `form` is read right after it. The cast gives null if
    // GroupBox2 is of another class, and a failed ASSERT in SetUp keeps the test's body from
    // running.
    void SetUp() override {
        ListingForm::SetUp();
        caption = qobject_cast<ElidedTitleGroupBox*>(form->GroupBox2);
        ASSERT_NE(caption, nullptr);
    }
    // `dialog` gets its answer before browse() is called, and SelectedDir shows that it was taken.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void choose(const QString& directory) {
        dialog.choose(directory);
        browse();
        ASSERT_EQ(SelectedDir, directory);
    }
    // Asks for a tooltip at `pos` of `widget`, as hovering there does.
    static void hover(QWidget* widget, QPoint pos) {
        // An earlier tooltip may take a moment to go, and while it is up it could pass for the new
        // one, so hover() waits up to two seconds for it to vanish.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &help);
    }

    ElidedTitleGroupBox* caption = nullptr;
};

// The caption as the user reads it: "&&" marks a literal '&'.
QString Shown(const QString& title) { return QString(title).replace("&&", "&"); }

TEST_F(ElidedCaption, TheColumnHeadingsShowWhole) {
    EXPECT_EQ(caption->shownTitle(), caption->title());
}

TEST_F(ElidedCaption, ALongPathIsElidedInTheMiddleInsideTheFrameAndKeptWholeElsewhere) {
    const QString longName(40, 'n');
    const FixtureFiles tree{"short/", longName + "/" + longName + "/" + longName + "/photos/2013/",
                            "R&D 资料/" + longName + "/A&B&&C/" + longName + "/照片 2013 &/"};
    struct Row {
        const char* name;
        QString path;
        bool elided;
    };
    const std::vector<Row> rows = {
        {"short", tree.path("short"), false},
        {"long", tree.path(longName + "/" + longName + "/" + longName + "/photos/2013"), true},
        {"long with '&'",
         tree.path("R&D 资料/" + longName + "/A&B&&C/" + longName + "/照片 2013 &"), true},
    };
    const QFontMetrics metrics = caption->fontMetrics();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        choose(row.path);
        EXPECT_EQ(caption->geometry(), QRect(0, 81, 806, 329)) << "the caption widened its box";
        EXPECT_EQ(ShownCaption(caption), row.path);
        EXPECT_EQ(Shown(caption->title()), row.path);
        EXPECT_EQ(caption->toolTip(), row.path);

        const QString shown = caption->shownTitle();
        const QRect place = caption->shownTitleRect();
        EXPECT_GE(place.left(), 0);
        // The right margin must be no smaller than the left: with a left edge at 8 in 806 pixels,
        // the right edge may be at most 797.
        EXPECT_GE(caption->width() - 1 - place.right(), place.left()) << "runs over the frame";
        EXPECT_LE(metrics.horizontalAdvance(Shown(shown)), place.width());
        // Eliding the escaped title could cut a "&&" in half; once whole pairs are removed, an '&'
        // that is left stood alone.
        EXPECT_FALSE(QString(shown).remove("&&").contains('&')) << "a lone '&' would underline";
        if (!row.elided) {
            EXPECT_EQ(shown, caption->title());
            continue;
        }
        const QStringList halves = Shown(shown).split(kEllipsis);
        ASSERT_EQ(halves.size(), 2) << shown.toStdString();
        EXPECT_TRUE(row.path.startsWith(halves[0])) << halves[0].toStdString();
        EXPECT_TRUE(row.path.endsWith(halves[1])) << halves[1].toStdString();
        // In the middle, and using the room: both ends of the path are there in good part.
        EXPECT_GT(halves[0].size(), 20);
        EXPECT_GT(halves[1].size(), 20);
        // Three quarters of 806 is 604 in whole pixels, so a title cut much shorter than the frame
        // allows fails.
        EXPECT_GT(metrics.horizontalAdvance(Shown(shown)), caption->width() * 3 / 4);
    }
}

TEST_F(ElidedCaption, TheTooltipShowsThePathOverTheCaptionButNotOverTheColumns) {
    const FixtureFiles tree{QString(60, 'p') + "/" + QString(60, 'q') + "/"};
    const QString path = tree.path(QString(60, 'p') + "/" + QString(60, 'q'));
    choose(path);
    hover(caption, caption->shownTitleRect().center());
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), path);

    // Qt passes a tooltip event that a widget does not handle on to its parent, so the box's own
    // tooltip could appear over the columns inside it.
    QWidget* column = ColumnWidget(*form, "Memo2")->viewport();
    hover(column, column->rect().center());
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// Qt shows a tooltip that looks like markup as rich text; a path must show as it is.
TEST_F(ElidedCaption, ATooltipShowsAPathThatLooksLikeMarkupAsItIs) {
    // The '/' of "</b>" separates directories here: the first entry makes "<b>粗<" with "b>" inside
    // it, and the whole path still looks like markup.
    const FixtureFiles tree{"<b>粗</b>/", "a<br>b/", "x & y/"};
    for (const QString& name :
         {QStringLiteral("<b>粗</b>"), QStringLiteral("a<br>b"), QStringLiteral("x & y")}) {
        SCOPED_TRACE(name.toStdString());
        choose(tree.path(name));
        const QString tip = caption->toolTip();
        QTextDocument shown;
        // Escapes are right only in a tip taken as rich text; in a plain one they would be seen as
        // they are, so the document is filled the way a tooltip would read it.
        if (Qt::mightBeRichText(tip)) {
            shown.setHtml(tip);
        } else {
            shown.setPlainText(tip);
        }
        EXPECT_EQ(shown.toPlainText(), tree.path(name));
    }
}

}  // namespace
