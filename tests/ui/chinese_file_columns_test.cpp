// The folder dialog's Type column and dates in Chinese, where Qt's translations leave them in
// English.
#include "ui/chinese_file_columns.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include "tests/ui/fixture_files.h"
#include "tests/ui/qt_printers.h"
#include "ui/directory_dialog.h"

namespace {

using kobrana::ui::ChineseFileColumns;
using kobrana::ui::testing::FixtureFiles;

// Names, types and dates are read through the proxy from a real tree with one folder and one file,
// while the unproxied model supplies the values that must pass through unchanged.
TEST(ChineseFileColumns, FoldersAreTypedAndDatedInChinese) {
    const FixtureFiles tree{"照片/", "notes.txt"};
    QFileSystemModel files;
    ChineseFileColumns columns;
    columns.setSourceModel(&files);
    const QModelIndex root = columns.mapFromSource(files.setRootPath(tree.root()));
    // QFileSystemModel lists a directory in the background, so the indexes below are taken only
    // once both rows have arrived; five seconds is the limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return columns.rowCount(root) == 2; }, 5000));

    const QModelIndex folder = columns.mapFromSource(files.index(tree.path("照片")));
    const QModelIndex file = columns.mapFromSource(files.index(tree.path("notes.txt")));
    EXPECT_EQ(folder.siblingAtColumn(0).data().toString(), QStringLiteral("照片"));
    EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), QStringLiteral("文件夹"));
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    for (const QModelIndex& entry : {folder, file}) {
        // The time is asked of the file system model, which accepts only its own indexes, hence
        // the mapping back.
        const QDateTime modified = files.lastModified(columns.mapToSource(entry));
        EXPECT_EQ(entry.siblingAtColumn(3).data().toString(),
                  chinese.toString(modified, QLocale::ShortFormat));
    }
    // Other columns and roles are the file system model's own.
    EXPECT_EQ(file.siblingAtColumn(2).data().toString(),
              files.index(tree.path("notes.txt"), 2).data().toString());
    EXPECT_EQ(folder.siblingAtColumn(3).data(Qt::ToolTipRole),
              files.index(tree.path("照片"), 3).data(Qt::ToolTipRole));
}

TEST(ChineseFileColumns, AreWhatTheFolderDialogShows) {
    const FixtureFiles tree{"inner/"};
    bool sawColumns = false;
    // RunDirectoryDialog returns only after the dialog closes, so this timer has to be queued
    // first; it fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "the folder dialog did not show";
        // The flag starts false and is set only here, so a callback that stops early also fails
        // the check after the dialog.
        sawColumns = qobject_cast<ChineseFileColumns*>(dialog->proxyModel()) != nullptr;
        dialog->reject();
    });
    const kobrana::ui::DirectoryDialogRequest request{.title = QStringLiteral("选择存储目录"),
                                                      .startDirectory = tree.root(),
                                                      .preselected = {},
                                                      .owner = nullptr};
    // The rejected dialog must come back as false, meaning no directory was chosen.
    EXPECT_FALSE(kobrana::ui::RunDirectoryDialog(request));
    EXPECT_TRUE(sawColumns);
}

}  // namespace
