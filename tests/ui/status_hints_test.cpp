// What the status bar says beyond the counts: that a directory must be chosen first, that the
// columns list another directory than the chosen one, and that a directory cannot be opened.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <functional>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"

namespace {

using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::FixtureFiles;

using StatusHints = kobrana::ui::testing::ListingForm;

const QString kChanged = QStringLiteral("目录已更改，按生成重新列出");

TEST_F(StatusHints, ChoosingAnotherDirectoryKeepsTheColumnsAndSaysTheyAreOld) {
    const FixtureFiles tree{"first/a.txt", "second/b.txt", "second/c.txt"};
    dialog.choose(tree.path("first"));
    browse();
    generate();
    ASSERT_EQ(panel(1), QStringLiteral("共1个文件路径"));

    dialog.choose(tree.path("second"));
    browse();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), QStringList{"a.txt"});
    EXPECT_EQ(panel(0), QStringLiteral("共1个文件名"));
    EXPECT_EQ(panel(1), kChanged);

    // Choosing the listed directory again makes the columns current once more.
    form->chooseDirectory(tree.path("first"));
    EXPECT_EQ(panel(1), QStringLiteral("共1个文件路径"));
    form->chooseDirectory(tree.path("second"));
    EXPECT_EQ(panel(1), kChanged);

    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), (QStringList{"b.txt", "c.txt"}));
    EXPECT_EQ(panel(1), QStringLiteral("共2个文件路径"));
    form->chooseDirectory(tree.path("second"));
    EXPECT_EQ(panel(1), QStringLiteral("共2个文件路径"));
}

TEST_F(StatusHints, NoHintWhenTheColumnsHoldNoListing) {
    const FixtureFiles tree{"first/a.txt", "second/"};
    struct Row {
        const char* before;
        std::function<void()> run;
    };
    const std::vector<Row> rows = {
        {"nothing run yet", [] {}},
        {"a run without a directory", [&] { generate(); }},
        {"a run whose directory cannot be opened",
         [&] {
             form->chooseDirectory(tree.path("gone"));
             generate();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        SetUp();  // a fresh window for each row
        row.run();
        const QString panelBefore = panel(1);
        form->chooseDirectory(tree.path("second"));
        EXPECT_EQ(panel(1), panelBefore);
    }
}

TEST_F(StatusHints, ADirectoryGivenThatCannotBeOpenedIsChosenAndGenerateSaysSo) {
    const FixtureFiles tree;
    // As the command line chooses one: the window opens with it, and only 生成 finds it gone.
    form->chooseDirectory(tree.path("missing"));
    EXPECT_EQ(SelectedDir, tree.path("missing"));
    EXPECT_EQ(kobrana::ui::testing::ShownCaption(form->GroupBox2), tree.path("missing"));
    generate();
    EXPECT_EQ(panel(0), QStringLiteral("无法打开所选目录"));
    EXPECT_TRUE(panel(1).isEmpty());
}

}  // namespace
