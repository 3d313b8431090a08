// The chosen directory as the scan sees it: one that cannot be opened says so, and one whose
// name is not valid UTF-8 is opened by the bytes the dialog gave.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QUrl>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/directory_dialog.h"

namespace {

using kobrana::ui::DirectoryFromDialogUrl;
using kobrana::ui::FileSystemPath;
using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::FixtureFiles;

using ChosenDirectory = kobrana::ui::testing::ListingForm;

// A file URL as a desktop portal writes it: every byte of the path, percent-encoded as needed.
QUrl PortalUrl(const QByteArray& path) {
    return QUrl(QString::fromLatin1("file://" + path.toPercentEncoding("/")));
}

TEST_F(ChosenDirectory, ThatCannotBeOpenedSaysSoInsteadOfACount) {
    const FixtureFiles tree{"photos/a.jpg"};
    dialog.choose(tree.path("photos"));
    browse();
    generate();
    ASSERT_EQ(panel(0), QStringLiteral("共1个文件名"));

    ASSERT_TRUE(QDir(tree.path("photos")).removeRecursively());
    generate();
    EXPECT_TRUE(ColumnLines(*form, "Memo1").isEmpty());
    EXPECT_TRUE(ColumnLines(*form, "Memo2").isEmpty());
    EXPECT_TRUE(ColumnLines(*form, "Memo3").isEmpty());
    EXPECT_EQ(panel(0), QStringLiteral("无法打开所选目录"));
    EXPECT_TRUE(panel(1).isEmpty());
}

TEST_F(ChosenDirectory, NameThatIsNotUtf8IsOpenedByTheBytesTheDialogGave) {
    const FixtureFiles tree;
    const QByteArray bytes = QFile::encodeName(tree.root()) + "/caf\xE9";
    // Made by bytes: Qt's own file functions cannot name it.
    tree.addBytes("caf\xE9/a.txt");

    const QString shown = DirectoryFromDialogUrl(PortalUrl(bytes));
    EXPECT_EQ(shown, tree.root() + QStringLiteral("/caf\uFFFD"));
    EXPECT_EQ(FileSystemPath(shown), bytes);

    dialog.choose(shown);
    browse();
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), QStringList{"a.txt"});
    EXPECT_EQ(ColumnLines(*form, "Memo2"), QStringList{shown + QStringLiteral("/a.txt")});
    EXPECT_EQ(panel(0), QStringLiteral("共1个文件名"));

    // Still an existing directory to the next browse, so that cancelling keeps it.
    dialog.cancel();
    browse();
    EXPECT_EQ(dialog.requests().back().preselected, shown);
    EXPECT_EQ(SelectedDir, shown);
}

TEST(DirectoryFromDialogUrl, OrdinaryNamesKeepTheirText) {
    const FixtureFiles tree{"50% done/", "R&D 资料/", "#1 ?x/", "a b/"};
    for (const QString& name : {QStringLiteral("50% done"), QStringLiteral("R&D 资料"),
                                QStringLiteral("#1 ?x"), QStringLiteral("a b")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = tree.path(name);
        EXPECT_EQ(DirectoryFromDialogUrl(QUrl::fromLocalFile(path)), path);
        EXPECT_EQ(DirectoryFromDialogUrl(PortalUrl(path.toUtf8())), path);
        EXPECT_EQ(FileSystemPath(path), path.toUtf8());
    }
    EXPECT_EQ(DirectoryFromDialogUrl(QUrl::fromLocalFile(QStringLiteral("/"))),
              QStringLiteral("/"));
}

}  // namespace
