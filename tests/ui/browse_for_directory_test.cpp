// The folder chooser: what it asks the dialog, what it returns, and the real dialog once.
#include "ui/browse_for_directory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/qt_printers.h"
#include "tests/ui/scripted_directory_dialog.h"

namespace {

using kobrana::ui::BrowseForDirectory;
using kobrana::ui::testing::FixtureFiles;
using kobrana::ui::testing::ScriptedDirectoryDialog;

const QString kTitle = QStringLiteral("选择存储目录");

// Points the home folder (and the desktop folder that the user's settings name) at a fixture.
class ScopedHome {
  public:
    // The old values are read in the initializer list, before the body overwrites them.
    // XDG_CONFIG_HOME moves along with HOME because the desktop folder can be named in a settings
    // file found through it, and the settings of whoever runs the tests would otherwise decide the
    // result.
    explicit ScopedHome(const QString& home)
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    }
    // Runs at the end of the scope, also when an ASSERT leaves the test early, so the fixture's
    // home does not leak into later tests.
    ~ScopedHome() {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }

  private:
    QByteArray home_;
    QByteArray config_;
};

TEST(BrowseForDirectory, OpensAtTheRootOrTheDesktopOrHomeWhenNothingIsPreselected) {
    const FixtureFiles withDesktop{"Desktop/"};
    const FixtureFiles withoutDesktop{"Documents/"};
    const FixtureFiles root{"start/"};
    struct Row {
        const char* name;
        QString home;
        QString root;
        QString expectedStart;
    };
    // The last row has both a root and a home with a desktop folder, and expects the root to win.
    const std::vector<Row> rows = {
        {"desktop", withDesktop.root(), {}, withDesktop.path("Desktop")},
        {"no desktop", withoutDesktop.root(), {}, withoutDesktop.root()},
        {"root given", withDesktop.root(), root.path("start"), root.path("start")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ScopedHome home(row.home);
        // Has to exist before BrowseForDirectory is called, which then gets the scripted answer
        // while the request is recorded.
        ScriptedDirectoryDialog dialog;
        dialog.cancel();
        QString directory;
        EXPECT_FALSE(BrowseForDirectory(kTitle, row.root, directory, nullptr));
        // ASSERT rather than EXPECT, as the lines below read the first request.
        ASSERT_EQ(dialog.requests().size(), 1u);
        EXPECT_EQ(dialog.requests()[0].startDirectory, row.expectedStart);
        EXPECT_TRUE(dialog.requests()[0].preselected.isEmpty());
        EXPECT_EQ(dialog.requests()[0].title, kTitle);
    }
}

TEST(BrowseForDirectory, PreselectsOnlyAnExistingDirectoryAndEmptiesAStaleOneEvenOnCancel) {
    FixtureFiles tree{"kept/", "file.txt"};
    // A link to a directory counts as a directory and is expected back under its own path, not its
    // target's.
    ASSERT_TRUE(QFile::link(tree.path("kept"), tree.path("link")));
    // Made and then removed, so the path is well formed but names nothing, like a folder deleted
    // since it was last chosen.
    ASSERT_TRUE(QDir().mkpath(tree.path("gone")));
    ASSERT_TRUE(QDir().rmdir(tree.path("gone")));
    struct Row {
        QString directory;
        // Both what the dialog is given as its preselection and what `directory` holds after the
        // cancel.
        QString expected;
    };
    const std::vector<Row> rows = {
        {tree.path("kept"), tree.path("kept")},
        {tree.path("link"), tree.path("link")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {tree.path("gone"), {}},
        {tree.path("file.txt"), {}},
        {{}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.directory.toStdString());
        ScriptedDirectoryDialog dialog;
        dialog.cancel();
        QString directory = row.directory;
        EXPECT_FALSE(BrowseForDirectory(kTitle, {}, directory, nullptr));
        ASSERT_EQ(dialog.requests().size(), 1u);
        EXPECT_EQ(dialog.requests()[0].preselected, row.expected);
        // Checked although the call returned false: for "gone" and "file.txt" the variable goes
        // from a path to empty even on a cancel.
        EXPECT_EQ(directory, row.expected);
    }
}

TEST(BrowseForDirectory, ConfirmingReturnsTheChosenPath) {
    const FixtureFiles tree{"old/", "new/"};
    ScriptedDirectoryDialog dialog;
    dialog.choose(tree.path("new"));
    QWidget owner;
    // The variable works both ways: it brings the preselection in and takes the choice out.
    QString directory = tree.path("old");
    EXPECT_TRUE(BrowseForDirectory(kTitle, {}, directory, &owner));
    EXPECT_EQ(directory, tree.path("new"));
    EXPECT_EQ(dialog.requests()[0].owner, &owner);
}

// What the dialog's "Choose" button does.
void Confirm(QDialog& dialog) { dialog.accept(); }

// Waits for the modal directory dialog, lets `act` inspect and answer it, and runs the folder
// chooser around it.
bool BrowseThroughTheRealDialog(QString& directory, QWidget* owner,
                                const std::function<void(QFileDialog&)>& act) {
    bool answered = false;
    // BrowseForDirectory does not return until the dialog is closed, so the dialog has to be
    // answered from inside its own event loop, where this timer goes on firing.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible() || answered) return;
        // Set before `act` runs, because `act` may handle events while it waits, and the timer
        // would then call it a second time for the same dialog.
        answered = true;
        act(*dialog);
    });
    poll.start();
    const bool confirmed = BrowseForDirectory(kTitle, {}, directory, owner);
    EXPECT_TRUE(answered) << "the dialog never showed";
    return confirmed;
}

TEST(BrowseForDirectory, RealDialogIsModalForDirectoriesOnlyAndKeepsThePreselection) {
    const FixtureFiles tree{"previous/inner/", "Desktop/"};
    // Gives the desktop folder that the last part of the test expects the dialog to open at.
    const ScopedHome home(tree.root());
    QWidget owner;
    owner.show();

    QString directory = tree.path("previous");
    EXPECT_TRUE(BrowseThroughTheRealDialog(directory, &owner, [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), kTitle);
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.selectedFiles(), QStringList{tree.path("previous")});
        Confirm(dialog);
    }));
    EXPECT_EQ(directory, tree.path("previous"));

    // Unlike a stale path, a directory that still exists is left in the variable on a cancel.
    EXPECT_FALSE(BrowseThroughTheRealDialog(directory, &owner,
                                            [](QFileDialog& dialog) { dialog.reject(); }));
    EXPECT_EQ(directory, tree.path("previous"));

    // With nothing preselected: the desktop folder, where the user types a path, the file
    // system's root among them.
    for (const QString& typed : {tree.path("previous/inner"), QStringLiteral("/")}) {
        // Without this the path confirmed in the round before would be preselected, and the dialog
        // would not open at the desktop folder.
        directory.clear();
        EXPECT_TRUE(BrowseThroughTheRealDialog(directory, &owner, [&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.directory().absolutePath(), tree.path("Desktop"));
            // Found by the object name that Qt's own dialog gives its name field, so this depends
            // on Qt's dialog being shown and not the platform's.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Set rather than typed: the dialog's completer would pop up and edit the text.
            name->setText(typed);
            // A typed directory that ends with '/' is entered once events have been handled.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return dialog.selectedFiles().value(0) == typed; }, 2000));
            Confirm(dialog);
        }));
        // Covers "/" too, which ends with a slash that must not be stripped from the result.
        EXPECT_EQ(directory, typed);
    }
}

}  // namespace
