// The road of a listing through the window: choose a directory, set the options, press "生成",
// read the three columns and both status panels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"

namespace {

using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::ColumnWidget;
using kobrana::ui::testing::FixtureFiles;
using kobrana::ui::testing::ShownCaption;

class ListingRoad : public kobrana::ui::testing::ListingForm {
  protected:
    // Selects the old mask first, so that the typed keys replace it instead of adding to it.
    void typeMask(const QString& mask) {
        QLineEdit* edit = form->ComboBox_F->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, mask);
    }
};

// A file a row expects: its path below the fixture root, and its name without the extension, which
// stands left of the '=' in Memo3.
struct Listed {
    QString relative;
    QString bareName;
};

TEST_F(ListingRoad, GeneratesTheThreeColumnsAndCountsForEachOption) {
    // The mixed case and depth make order and matching visible: A.jpg, b.txt, README is the order
    // without regard to case, where plain character codes would put README before b.txt. The
    // directory z_dir is in no row's expected files.
    const FixtureFiles tree{"b.txt", "A.jpg", "README", "sub/c.txt", "sub/deep/d.TXT", "z_dir/"};
    struct Row {
        bool subdirectories;
        bool numbered;
        QString mask;
        std::vector<Listed> expected;
    };
    const std::vector<Row> rows = {
        {false, false, "*.*", {{"A.jpg", "A"}, {"b.txt", "b"}, {"README", "README"}}},
        {true,
         false,
         "*.*",
         {{"A.jpg", "A"},
          {"b.txt", "b"},
          {"README", "README"},
          {"sub/c.txt", "c"},
          {"sub/deep/d.TXT", "d"}}},
        {false, true, "*.*", {{"A.jpg", "A"}, {"b.txt", "b"}, {"README", "README"}}},
        {true, true, "*.txt", {{"b.txt", "b"}, {"sub/c.txt", "c"}, {"sub/deep/d.TXT", "d"}}},
        {true, false, "*.png", {}},
    };

    dialog.choose(tree.root());
    browse();
    // Stops here if the choice failed, since the expected paths below are built from this root.
    ASSERT_EQ(SelectedDir, tree.root());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mask.toStdString() + (row.subdirectories ? " subdirectories" : " flat") +
                     (row.numbered ? " numbered" : ""));
        form->CheckBox_ZiMuLu->setChecked(row.subdirectories);
        form->CheckBox_shuziqianzhui->setChecked(row.numbered);
        typeMask(row.mask);

        QStringList names, paths, map;
        // Numbers run on across directories within one row. For "*.txt" with subdirectories and
        // numbers, Memo1 should read 1.b.txt, 2.c.txt, 3.d.TXT.
        int number = 0;
        for (const Listed& file : row.expected) {
            const QString prefix = row.numbered ? QString::number(++number) + '.' : QString();
            names << prefix + QFileInfo(file.relative).fileName();
            paths << prefix + tree.path(file.relative);
            // Memo3 takes no number even in a numbered row: sub/c.txt gives "c=" followed by its
            // full path.
            map << file.bareName + '=' + tree.path(file.relative);
        }
        // Twice: the second run replaces the first and numbers from 1 again.
        for (int run = 0; run < 2; ++run) {
            generate();
            EXPECT_EQ(ColumnLines(*form, "Memo1"), names);
            EXPECT_EQ(ColumnLines(*form, "Memo2"), paths);
            EXPECT_EQ(ColumnLines(*form, "Memo3"), map);
            // The "*.png" row matches nothing, so the columns must be empty and both panels must
            // still report a count of 0.
            const QString count = QString::number(row.expected.size());
            EXPECT_EQ(panel(0), QStringLiteral("共") + count + QStringLiteral("个文件名"));
            EXPECT_EQ(panel(1), QStringLiteral("共") + count + QStringLiteral("个文件路径"));
        }
        EXPECT_EQ(ShownCaption(form->GroupBox2), tree.root());
    }
}

TEST_F(ListingRoad, GeneratingBeforeAnyDirectoryWasChosenClearsTheColumnsAndAsksForOne) {
    // Text placed in the column beforehand proves that the run clears it; a column that was empty
    // from the start would pass without any clearing.
    ColumnWidget(*form, "Memo1")->setText(QStringLiteral("edited by the user"));
    generate();
    EXPECT_TRUE(ColumnLines(*form, "Memo1").isEmpty());
    EXPECT_EQ(panel(0), QStringLiteral("请先选择目录"));
    EXPECT_TRUE(panel(1).isEmpty());
    EXPECT_TRUE(dialog.requests().empty()) << "the folder chooser opened by itself";
}

TEST_F(ListingRoad, BrowsingAgainPreselectsTheDirectoryChosenBefore) {
    const FixtureFiles tree{"first/", "second/"};
    // The two answers are queued and used up in order, one for each browse() below.
    dialog.choose(tree.path("first"));
    dialog.choose(tree.path("second"));
    browse();
    browse();
    ASSERT_EQ(dialog.requests().size(), 2u);
    EXPECT_TRUE(dialog.requests()[0].preselected.isEmpty());
    // The second request starts at "first" because that was the choice when it opened; "second"
    // becomes the choice only through its answer.
    EXPECT_EQ(dialog.requests()[1].preselected, tree.path("first"));
    EXPECT_EQ(dialog.requests()[1].title, QStringLiteral("选择存储目录"));
    EXPECT_EQ(dialog.requests()[1].owner, form.get());
    EXPECT_EQ(SelectedDir, tree.path("second"));
    EXPECT_EQ(ShownCaption(form->GroupBox2), tree.path("second"));
}

TEST_F(ListingRoad, DeletedDirectoryThenCancelEmptiesTheChoiceButKeepsTheCaption) {
    const FixtureFiles tree{"photos/a.jpg"};
    dialog.choose(tree.path("photos"));
    browse();
    generate();
    // Makes sure there is a listing to clear, so the empty column at the end means something.
    ASSERT_EQ(panel(0), QStringLiteral("共1个文件名"));

    // The directory goes while it is still the current choice. The next chooser must then open
    // with nothing preselected, and cancelling it leaves no choice, unlike a cancel while the
    // directory still exists.
    ASSERT_TRUE(QDir(tree.path("photos")).removeRecursively());
    dialog.cancel();
    browse();
    EXPECT_TRUE(dialog.requests().back().preselected.isEmpty());
    EXPECT_TRUE(SelectedDir.isEmpty());
    EXPECT_EQ(ShownCaption(form->GroupBox2), tree.path("photos"));

    // Caption and choice now differ: the caption still names the deleted directory, but the run
    // goes by the empty SelectedDir and asks for a directory.
    generate();
    EXPECT_TRUE(ColumnLines(*form, "Memo1").isEmpty());
    EXPECT_EQ(panel(0), QStringLiteral("请先选择目录"));
}

TEST_F(ListingRoad, CancellingKeepsTheChoiceAndTheCaption) {
    const FixtureFiles tree{"kept/"};
    dialog.choose(tree.path("kept"));
    // Answers the second browse(); the first one takes the directory queued above.
    dialog.cancel();
    browse();
    browse();
    EXPECT_EQ(SelectedDir, tree.path("kept"));
    EXPECT_EQ(ShownCaption(form->GroupBox2), tree.path("kept"));
}

TEST_F(ListingRoad, CaptionShowsTheChosenPathExactly) {
    // In a group box title Qt reads a single '&' as the mark of a shortcut key, so an unescaped
    // "R&D" would not show as written. The '%' would matter if the path passed through a format
    // string.
    const FixtureFiles tree{"R&D 资料/", "50% done/"};
    for (const QString& chosen :
         {QStringLiteral("/"), tree.path("R&D 资料"), tree.path("50% done")}) {
        dialog.choose(chosen);
        browse();
        EXPECT_EQ(SelectedDir, chosen);
        EXPECT_EQ(ShownCaption(form->GroupBox2), chosen);
    }
}

TEST_F(ListingRoad, LongNameThatWrapsStillCountsAsOneFile) {
    // 180 letters and the extension make 184 characters, long enough to wrap in the column yet
    // below the 255 that common file systems allow for a name.
    const QString longName = QString(180, 'n') + QStringLiteral(".txt");
    const FixtureFiles tree{longName};
    dialog.choose(tree.root());
    browse();
    generate();

    // ColumnLines splits at line breaks in the text, so rows made by wrapping must not show up as
    // extra lines.
    EXPECT_EQ(ColumnLines(*form, "Memo1"), QStringList{longName});
    EXPECT_EQ(panel(0), QStringLiteral("共1个文件名"));
    // Shown wrapped over several rows at the column's width.
    EXPECT_GT(ColumnWidget(*form, "Memo1")->rowCount(0), 1);
}

TEST_F(ListingRoad, PressingGenerateDuringARunDoesNotStartASecondRun) {
    const FixtureFiles tree{"a.txt", "b.txt"};
    dialog.choose(tree.root());
    browse();
    // Fires the first time the run lets the window handle its events.
    bool fired = false;
    // A zero timer waits for the event loop, so this click cannot happen before generate() starts.
    // Checking `fired` afterwards proves that the second press really took place.
    QTimer::singleShot(0, form.get(), [&] {
        fired = true;
        form->Button4->click();
    });
    generate();
    EXPECT_TRUE(fired);
    EXPECT_EQ(ColumnLines(*form, "Memo1"), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(panel(0), QStringLiteral("共2个文件名"));

    // A further run must pick up the new file, which shows that the block on a second run ends
    // with the first one.
    tree.add("c.txt");
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), (QStringList{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(ListingRoad, ExitClosesTheWindow) {
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
