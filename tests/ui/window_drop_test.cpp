// Dropping on the window: file addresses choose a directory wherever they land, the columns
// included; other addresses are refused; text from another program is copied into a column.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <optional>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"
#include "ui/status_panels.h"
#include "ui/window_drop_target.h"

namespace {

using kobrana::ui::DroppedDirectory;
using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::ColumnWidget;
using kobrana::ui::testing::FixtureFiles;
using kobrana::ui::testing::ShownCaption;

QUrl FileUrl(const QString& path) { return QUrl::fromLocalFile(path); }

// The data belongs to the caller. Written as `*Addresses(...)` in a call, the temporary lives
// until that whole statement ends, so it outlasts the events or the lookup that only borrow it.
std::unique_ptr<QMimeData> Addresses(const QList<QUrl>& urls) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

// An absent directory stays nullopt rather than an empty string, so a row that expects a refusal
// cannot be met by an empty path.
std::optional<QString> DroppedText(const QList<QUrl>& urls) {
    const std::optional<QByteArray> directory = DroppedDirectory(*Addresses(urls));
    if (!directory) return std::nullopt;
    return QFile::decodeName(*directory);
}

TEST(DroppedDirectory, IsTheFirstDirectoryElseTheFirstFilesDirectory) {
    const FixtureFiles tree{"photos/a.jpg", "docs/b.txt", "c.txt"};
    const QUrl photos = FileUrl(tree.path("photos"));
    const QUrl docs = FileUrl(tree.path("docs"));
    const QUrl file = FileUrl(tree.path("photos/a.jpg"));
    const QUrl web(QStringLiteral("https://www.vennoria.example/photos"));
    const QUrl gone = FileUrl(tree.path("gone"));
    // The path after the host is that of a directory which does exist here, so the host alone is
    // the ground for refusing it.
    const QUrl otherHost(QStringLiteral("file://elsewhere") + tree.path("docs"));
    struct Row {
        const char* what;
        QList<QUrl> urls;
        std::optional<QString> chosen;
    };
    // A directory wins over a file placed before it: {file, docs} gives docs, not photos. With no
    // directory, the first file's parent counts, so c.txt before photos/a.jpg gives the root of
    // the tree. Addresses that cannot be used are passed over without ending the search: {gone,
    // file} still gives photos.
    const std::vector<Row> rows = {
        {"a directory", {photos}, tree.path("photos")},
        {"a directory with a trailing slash",
         {QUrl(FileUrl(tree.path("photos")).toString() + QStringLiteral("/"))},
         tree.path("photos")},
        {"a file", {file}, tree.path("photos")},
        {"the root", {FileUrl(QStringLiteral("/"))}, "/"},
        {"two directories", {docs, photos}, tree.path("docs")},
        {"a file, then a directory", {file, docs}, tree.path("docs")},
        {"two files", {FileUrl(tree.path("c.txt")), file}, tree.root()},
        {"a web address, then a directory", {web, photos}, tree.path("photos")},
        {"a path that does not exist, then a file", {gone, file}, tree.path("photos")},
        {"a web address", {web}, std::nullopt},
        {"a path that does not exist", {gone}, std::nullopt},
        {"a path on another host", {otherHost}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(DroppedText(row.urls), row.chosen);
    }
}

class WindowDrop : public kobrana::ui::testing::ListingForm {
  protected:
    struct Outcome {
        bool enterAccepted;
        bool dropAccepted;
        Qt::DropAction action;
    };

    // Sent to the window as the platform sends a drag, so that the window picks the control
    // under `target`'s centre as it would for a real one.
    Outcome dropOn(QWidget* target, const QMimeData& data,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // mapTo needs `target` to lie inside the form; the result is in the form's coordinates,
        // the ones both events are given in.
        const QPoint at = target->mapTo(form.get(), target->rect().center());
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(form->windowHandle(), &enter);
        // The drop is sent even when the enter was refused, so a test sees each answer by itself.
        // sendEvent returns after delivery, which is why the events can be read straight away.
        QDropEvent drop(at, offered, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(form->windowHandle(), &drop);
        return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
    }
};

TEST_F(WindowDrop, ADirectoryDroppedAnywhereIsChosenAsBrowseWouldChooseIt) {
    const FixtureFiles tree{"photos/a.jpg", "docs/b.txt"};
    // For a column the target is its viewport, the child that covers the contents of a scroll
    // area.
    const std::vector<std::pair<const char*, QWidget*>> targets = {
        {"软件更新", form->Button2},
        {"the mask box", form->ComboBox_F},
        {"a column", ColumnWidget(*form, "Memo2")->viewport()},
        {"the status bar", form->StatusBar1}};
    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        // Each target ends on docs, so the photos drop on the next one has to change SelectedDir
        // again; a value left from the target before cannot pass.
        for (const char* directory : {"photos", "docs"}) {
            const Outcome outcome = dropOn(target, *Addresses({FileUrl(tree.path(directory))}));
            EXPECT_TRUE(outcome.enterAccepted);
            EXPECT_TRUE(outcome.dropAccepted);
            EXPECT_EQ(outcome.action, Qt::CopyAction);
            EXPECT_EQ(SelectedDir, tree.path(directory));
            EXPECT_EQ(ShownCaption(form->GroupBox2), tree.path(directory));
        }
        EXPECT_TRUE(ColumnLines(*form, "Memo2").isEmpty()) << "the address went in as text";
    }
    // The last drop was docs, so browsing must start from there. The dialog is cancelled, which
    // leaves docs chosen for the run below, and its one file is listed.
    dialog.cancel();
    browse();
    EXPECT_EQ(dialog.requests().back().preselected, tree.path("docs"));
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), QStringList{"b.txt"});
}

TEST_F(WindowDrop, AFileChoosesItsDirectoryAndANameThatIsNotUtf8KeepsItsBytes) {
    const FixtureFiles tree;
    // The byte 0xE9 followed by `/` or by the end of the name is not valid UTF-8, so the expected
    // directory is kept as bytes.
    const QByteArray directory = QFile::encodeName(tree.root()) + "/caf\xE9";
    // Made by bytes: Qt's own file functions cannot name it.
    tree.addBytes("caf\xE9/a.txt");
    // toPercentEncoding leaves `/` alone and writes the odd byte as %E9, so the address carries it
    // exactly. FileUrl would need the path as a QString first.
    const QUrl url(QString::fromLatin1("file://" + (directory + "/a.txt").toPercentEncoding("/")));

    const Outcome outcome = dropOn(ColumnWidget(*form, "Memo1")->viewport(), *Addresses({url}));
    EXPECT_TRUE(outcome.dropAccepted);
    // Compared as bytes, since only these show that the name came through unchanged; the listing
    // below shows that the directory can also be opened by it.
    EXPECT_EQ(kobrana::ui::FileSystemPath(SelectedDir), directory);
    generate();
    EXPECT_EQ(ColumnLines(*form, "Memo1"), QStringList{"a.txt"});
}

TEST_F(WindowDrop, OtherAddressesAreRefusedAndChooseNothing) {
    const FixtureFiles tree{"kept/"};
    // With a directory chosen beforehand, a refused drop that cleared the choice would be noticed
    // as well as one that replaced it.
    form->chooseDirectory(tree.path("kept"));
    // The column is tried too because it takes dropped text: a refused address must not end up
    // there as text.
    for (QWidget* target :
         {static_cast<QWidget*>(form->Button2), ColumnWidget(*form, "Memo3")->viewport()}) {
        const Outcome outcome =
            dropOn(target, *Addresses({QUrl(QStringLiteral("https://www.vennoria.example/")),
                                       FileUrl(tree.path("gone"))}));
        EXPECT_FALSE(outcome.enterAccepted);
        EXPECT_FALSE(outcome.dropAccepted);
        EXPECT_EQ(SelectedDir, tree.path("kept"));
    }
    EXPECT_TRUE(ColumnLines(*form, "Memo3").isEmpty());
}

TEST_F(WindowDrop, TextFromAnotherProgramIsCopiedIntoAColumnNeverMoved) {
    QMimeData text;
    text.setText(QStringLiteral("dragged"));
    // Shift asks for a move; the source would then delete what it gave.
    ASSERT_EQ(
        QDropEvent({}, Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::ShiftModifier)
            .proposedAction(),
        Qt::MoveAction);
    const Outcome outcome =
        dropOn(ColumnWidget(*form, "Memo2")->viewport(), text, Qt::ShiftModifier);
    EXPECT_TRUE(outcome.dropAccepted);
    // The proposed action was a move, so a copy here means that the proposal was overridden and
    // not just accepted.
    EXPECT_EQ(outcome.action, Qt::CopyAction);
    EXPECT_EQ(ColumnLines(*form, "Memo2"), QStringList{"dragged"});
    EXPECT_TRUE(SelectedDir.isEmpty());
}

TEST_F(WindowDrop, NothingIsDroppedDuringARun) {
    FixtureFiles tree;
    for (int directory = 0; directory < 400; ++directory) {
        tree.add(QStringLiteral("d%1/a.txt").arg(directory));
    }
    // An existing directory, so that the drop would be a valid choice but for the run. It holds no
    // file and adds nothing to the 400 names.
    tree.add(QStringLiteral("other/"));
    dialog.choose(tree.root());
    browse();
    // No file lies in the root itself; the 400 names come from the directories below it, one from
    // each.
    form->CheckBox_ZiMuLu->setChecked(true);
    std::optional<Outcome> duringRun;
    // Set before generate(), the timer fires once events are next processed, so the drop lands
    // inside the run only if the run takes events while it works. If it does not, `duringRun` is
    // still empty and the assertion stops the test before the value is read.
    QTimer::singleShot(0, form.get(), [&] {
        duringRun = dropOn(form->Button2, *Addresses({FileUrl(tree.path("other"))}));
    });
    generate();
    ASSERT_TRUE(duringRun.has_value()) << "the run ended before the drop";
    EXPECT_FALSE(duringRun->dropAccepted);
    EXPECT_EQ(SelectedDir, tree.root());
    EXPECT_EQ(panel(0), QStringLiteral("共400个文件名"));
}

}  // namespace
