// The 相对路径 box: where it stands, how it starts, and what it does to a listing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"

namespace {

using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::FixtureFiles;

class RelativePathsBox : public kobrana::ui::testing::ListingForm {};

TEST_F(RelativePathsBox, StandsRightOfTheNumberingBoxLookingAsItDoes) {
    const QCheckBox* box = form->CheckBox_xiangduilujing;
    ASSERT_NE(box, nullptr);
    const QCheckBox* numbering = form->CheckBox_shuziqianzhui;
    EXPECT_EQ(box->objectName(), QStringLiteral("CheckBox_xiangduilujing"));
    EXPECT_EQ(box->text(), QStringLiteral("相对路径"));
    EXPECT_EQ(box->parentWidget(), static_cast<QWidget*>(form->GroupBox1));
    EXPECT_FALSE(box->isChecked());
    // QRect::right() is x + width - 1: a box 80 wide at x 10 reports 89, so a neighbour starting
    // at 90 touches it without overlapping. The two comparisons keep the new box between the
    // numbering box and Button4.
    EXPECT_GE(box->x(), numbering->geometry().right());
    EXPECT_LE(box->geometry().right(), form->Button4->x());
    EXPECT_EQ(box->y(), numbering->y());
    EXPECT_EQ(box->size(), numbering->size());
    EXPECT_EQ(box->font(), numbering->font());
    EXPECT_EQ(box->palette(), numbering->palette());
    // The size is held equal to the numbering box's, so this makes sure the caption still fits
    // into that width.
    EXPECT_GE(box->width(), box->sizeHint().width());
}

TEST_F(RelativePathsBox, ShowsPathsBelowTheChosenDirectoryInThePathAndMapColumns) {
    // For a file directly in the root the relative path equals its name, so sub/d.txt is the entry
    // that tells a relative path from a bare name.
    const FixtureFiles tree{"a.txt", "sub/d.txt"};
    dialog.choose(tree.root());
    browse();
    form->CheckBox_ZiMuLu->setChecked(true);
    form->CheckBox_xiangduilujing->setChecked(true);
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), (QStringList{"a.txt", "d.txt"}));
    EXPECT_EQ(ColumnLines(*form, "Memo2"), (QStringList{"a.txt", "sub/d.txt"}));
    EXPECT_EQ(ColumnLines(*form, "Memo3"), (QStringList{"a=a.txt", "d=sub/d.txt"}));
    EXPECT_EQ(panel(0), QStringLiteral("共2个文件名"));

    // The number goes in front of the relative path in Memo2, while the name=path lines of Memo3
    // stay without one.
    form->CheckBox_shuziqianzhui->setChecked(true);
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo2"), (QStringList{"1.a.txt", "2.sub/d.txt"}));
    EXPECT_EQ(ColumnLines(*form, "Memo3"), (QStringList{"a=a.txt", "d=sub/d.txt"}));

    // With the box cleared again the full path returns and the numbering stays: for a tree at
    // /tmp/t the second line is 2./tmp/t/sub/d.txt.
    form->CheckBox_xiangduilujing->setChecked(false);
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo2"),
              (QStringList{"1." + tree.path("a.txt"), "2." + tree.path("sub/d.txt")}));
}

}  // namespace
