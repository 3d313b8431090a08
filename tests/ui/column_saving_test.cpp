// Saving a column: the dialog it asks, the file it writes, and the failures it tells of, which run
// for real: a child process without the right to write, a full disk, a name no file may have.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "column/saved_text.h"
#include "tests/column/line_sources.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_file.h"
#include "ui/column_view.h"
#include "ui/save_dialog.h"

namespace {

using kobrana::column::testing::GivenLines;
using kobrana::testing::ChildOutcome;
using kobrana::testing::RunInChild;
using kobrana::ui::ColumnText;
using kobrana::ui::ColumnView;
using kobrana::ui::SaveDialogRequest;
using kobrana::ui::SaveFailure;
using kobrana::ui::SaveOutcome;
using kobrana::ui::testing::ColumnWidget;
using kobrana::ui::testing::FixtureFiles;

// A file that cannot be opened gives "<missing>", so a check for an empty file fails when the file
// was never written.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // ASSERT_TRUE returns from the enclosing function, which is why this helper returns void. A
    // failure here ends the helper alone, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden entries are asked for as well, so that a temporary file with a leading dot, left behind
// by a save, would show up. The list comes sorted by name, which the expected lists rely on.
QStringList Entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

ColumnText TextOf(std::vector<std::string> lines) {
    ColumnText text;
    text.appendSource(std::make_shared<GivenLines>(std::move(lines)));
    return text;
}

// Answers the save dialog with a path, or cancels it, and keeps what it was asked.
class SavingForm : public kobrana::ui::testing::ListingForm {
  protected:
    // The hook captures this fixture and reads `answer` at the moment a dialog is asked for. A
    // test can therefore set a new answer before each key press, and `requests` grows by one entry
    // per dialog.
    void SetUp() override {
        ListingForm::SetUp();
        kobrana::ui::AnswerSaveDialogForTesting([this](const SaveDialogRequest& request) {
            requests.push_back(request);
            return answer;
        });
    }
    // The hook refers to this fixture and must be gone before the fixture is. Failure boxes are
    // top-level widgets that the form's tests find by object name, so one left over here could be
    // taken for the next test's box.
    void TearDown() override {
        kobrana::ui::AnswerSaveDialogForTesting({});
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("SaveFailureBox")) delete widget;
        }
    }
    // Finds the box by its object name and counts it only while visible. It returns null when none
    // is shown, so tests assert on the pointer before they read its text. The box can be found
    // after the key press has returned, so saving must not wait for it to be closed.
    QMessageBox* failureBox() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("SaveFailureBox") && widget->isVisible()) {
                return qobject_cast<QMessageBox*>(widget);
            }
        }
        return nullptr;
    }
    // Runs a listing of the tree through the form. The check box is set before generate() so that
    // the run takes it into account, and files in subfolders, such as sub/d.txt, are then listed
    // too.
    void list(const FixtureFiles& tree) {
        dialog.choose(tree.root());
        browse();
        form->CheckBox_ZiMuLu->setChecked(true);
        generate();
    }

    // No value stands for a cancelled dialog, which is also the state a test starts in.
    std::optional<QString> answer;
    std::vector<SaveDialogRequest> requests;
};

TEST_F(SavingForm, CtrlSOffersTheHeadingInTheDocumentsFolderAndWritesTheTextAsShown) {
    const FixtureFiles tree{"a.txt", "sub/d.txt"};
    const FixtureFiles target;
    list(tree);
    // The saved text ends in a break that the column does not show. In the third column the name
    // loses its extension before the equals sign, so a.txt becomes "a=" and its path.
    const struct {
        const char* memo;
        QString suggested;
        QByteArray saved;
    } rows[] = {
        {"Memo1", QStringLiteral("文件名.txt"), "a.txt\nd.txt\n"},
        {"Memo2", QStringLiteral("文件路径.txt"),
         (tree.path("a.txt") + "\n" + tree.path("sub/d.txt") + "\n").toUtf8()},
        {"Memo3", QStringLiteral("文件名=文件路径.txt"),
         ("a=" + tree.path("a.txt") + "\nd=" + tree.path("sub/d.txt") + "\n").toUtf8()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.memo);
        answer = target.path(row.suggested);
        ColumnView* column = ColumnWidget(*form, row.memo);
        column->setFocus();
        QTest::keyClick(column, Qt::Key_S, Qt::ControlModifier);
        // Guards the back() calls below, which are undefined on an empty vector.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().suggestedName, row.suggested);
        EXPECT_EQ(requests.back().title, QStringLiteral("保存为"));
        // The documents folder is offered for every row, although the rows before were saved into
        // another folder.
        EXPECT_EQ(requests.back().startDirectory,
                  QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        EXPECT_EQ(Contents(*answer), row.saved);
        EXPECT_EQ(failureBox(), nullptr);
    }
    // Sorted by name and not in the order of saving: after the shared 文件名, "." comes before "=",
    // and 名 comes before 路.
    EXPECT_EQ(Entries(target.root()),
              (QStringList{"文件名.txt", "文件名=文件路径.txt", "文件路径.txt"}));
}

TEST_F(SavingForm, EditsAreSavedAndAFileIsReplacedWithNothingLeftBeside) {
    const FixtureFiles tree{"a.txt", "b.txt"};
    const FixtureFiles target;
    list(tree);
    ColumnView* names = ColumnWidget(*form, "Memo1");
    names->setFocus();
    names->setCaretOffset(0);
    QTest::keyClicks(names, QStringLiteral("new "));
    answer = target.path("list.txt");
    // The old text is 40 bytes and the new one 16, so a save that wrote over the start without
    // cutting the file would leave a visible tail.
    Write(*answer, "an older and much longer text that goes\n");
    QTest::keyClick(names, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Contents(*answer), QStringLiteral("new a.txt\nb.txt\n").toUtf8());
    // Lists the folder itself, so a temporary file used on the way to the final name has to be
    // gone by now.
    EXPECT_EQ(Entries(target.root()), QStringList{"list.txt"});

    // A cancelled dialog writes nothing.
    answer.reset();
    // The edit makes the column differ from the file. Without it, a write that happened in spite
    // of the cancelled dialog would leave the same bytes and go unnoticed.
    QTest::keyClick(names, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(names, QStringLiteral("x"));
    QTest::keyClick(names, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Contents(target.path("list.txt")), QStringLiteral("new a.txt\nb.txt\n").toUtf8());
}

TEST_F(SavingForm, ANameNoFileMayHaveIsToldInABoxAndLeavesNothing) {
    const FixtureFiles tree{"a.txt"};
    const FixtureFiles target;
    list(tree);
    // With its ending the name has 304 characters, beyond the 255 bytes that common Linux file
    // systems allow for one name.
    answer = target.path(QString(300, u'n') + QStringLiteral(".txt"));
    ColumnWidget(*form, "Memo2")->setFocus();
    QTest::keyClick(ColumnWidget(*form, "Memo2"), Qt::Key_S, Qt::ControlModifier);
    QMessageBox* box = failureBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("文件名或路径太长，请换一个短一些的名字。"));
    EXPECT_EQ(box->informativeText(), *answer);
    EXPECT_TRUE(Entries(target.root()).isEmpty());
}

// The CSV cell of a size and a time, as Qt tells them.
QString FactsOf(const QString& path) {
    // Reads size and time straight from the disk, so the expected cells do not depend on the code
    // under test. The size is in plain bytes and the time is cut to whole seconds.
    const QFileInfo file(path);
    return QString::number(file.size()) + ',' +
           file.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

TEST_F(SavingForm, CtrlShiftSSavesAllColumnsWithTheFactsOfEachPathAsTheRunWroteThem) {
    const FixtureFiles tree{"a.txt", "sub/d,e.txt"};
    // Written before the listing so that this file has a size of its own, 12 bytes, in its row.
    Write(tree.path("a.txt"), "twelve bytes");
    const FixtureFiles target;
    form->CheckBox_shuziqianzhui->setChecked(true);
    form->CheckBox_xiangduilujing->setChecked(true);
    list(tree);
    // What the run wrote counts, not the options as they are when saving.
    form->CheckBox_shuziqianzhui->setChecked(false);
    form->CheckBox_xiangduilujing->setChecked(false);
    ColumnView* map = ColumnWidget(*form, "Memo3");
    map->setFocus();
    map->setCaretOffset(0);
    QTest::keyClicks(map, QStringLiteral("new "));
    answer = target.path(QStringLiteral("list.csv"));
    QTest::keyClick(map, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // A single dialog serves all the columns together.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.back().suggestedName, QStringLiteral("文件列表.csv"));
    EXPECT_EQ(requests.back().startDirectory,
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(failureBox(), nullptr);
    // The table starts with a byte order mark and its rows end in "\r\n". A cell holding a comma
    // is quoted, as "2.d,e.txt" is, and a plain one is not. The numbers stand before names and
    // paths but not in the third column, and the size and time are still those of the real files,
    // though the shown paths are relative and numbered. The typed "new " is saved too.
    const QString expected =
        QStringLiteral("\uFEFF文件名,文件路径,文件名=文件路径,大小,修改时间\r\n") +
        QStringLiteral("1.a.txt,1.a.txt,new a=a.txt,") + FactsOf(tree.path("a.txt")) +
        QStringLiteral("\r\n\"2.d,e.txt\",\"2.sub/d,e.txt\",\"d,e=sub/d,e.txt\",") +
        FactsOf(tree.path("sub/d,e.txt")) + QStringLiteral("\r\n");
    EXPECT_EQ(Contents(*answer), expected.toUtf8());
}

TEST_F(SavingForm, ASaveAllThatFailsLeavesTheOldFileAsItWas) {
    const FixtureFiles tree{"a.txt"};
    const FixtureFiles target;
    list(tree);
    const QString path = target.path(QStringLiteral("kept.csv"));
    Write(path, "old,table\r\n");
    // The write bit is gone for everyone, the owner included, so the save must be refused because
    // of the file itself; its folder stays writable.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    answer = path;
    ColumnWidget(*form, "Memo1")->setFocus();
    QTest::keyClick(ColumnWidget(*form, "Memo1"), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QMessageBox* box = failureBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("这个文件是只读的，文件没有保存。"));
    EXPECT_EQ(Contents(path), QByteArray("old,table\r\n"));
    // Nothing half-written may stay beside the old table either.
    EXPECT_EQ(Entries(target.root()), QStringList{"kept.csv"});
}

TEST(ColumnFile, LinesEndInTheSystemsBreakWithoutABom) {
    EXPECT_EQ(kobrana::column::SavedLineBreak(), "\n");
    const FixtureFiles target;
    // A break is added at the end unless the text already ends in one. So "one", "two" gets a
    // second break, a last empty line adds nothing to the break before it, and a single empty line
    // gives an empty file.
    const struct {
        std::vector<std::string> lines;
        QByteArray saved;
    } rows[] = {
        {{"one", "two"}, "one\ntwo\n"},
        {{"one", "", "three"}, "one\n\nthree\n"},
        {{"ends with a break", ""}, "ends with a break\n"},
        {{"中文", "😀"}, "中文\n😀\n"},
        {{""}, ""},
    };
    for (const auto& row : rows) {
        // All rows share one path, so each save also has to replace what the row before left
        // there.
        const QString path = target.path("saved.txt");
        ASSERT_TRUE(kobrana::ui::SaveColumnText(TextOf(row.lines), path).saved());
        EXPECT_EQ(Contents(path), row.saved);
    }
    // A column without text still creates its file, with zero bytes in it.
    EXPECT_TRUE(kobrana::ui::SaveColumnText(ColumnText(), target.path("empty.txt")).saved());
    EXPECT_EQ(Contents(target.path("empty.txt")), QByteArray());
}

// Lines are asked of the listing a chunk at a time, so the whole column is never held at once.
TEST(ColumnFile, ALongColumnStreamsOutInChunks) {
    // A source of 300,000 lines, each its own index, that records the largest span of lines asked
    // for in one call.
    struct WidestAsk final : kobrana::LineSource {
        std::size_t lineCount() const override { return 300'000; }
        void appendLine(std::size_t index, std::string& out) const override {
            out += std::to_string(index);
        }
        void appendLines(std::size_t first, std::size_t last, std::string& out) const override {
            std::size_t seen = widest.load();
            // Raises the maximum without a lock. When the exchange fails, `seen` is reloaded with
            // the current value, so the loop ends once this span is stored or another thread has
            // stored one at least as wide.
            while (last - first > seen && !widest.compare_exchange_weak(seen, last - first)) {
            }
            LineSource::appendLines(first, last, out);
        }
        // Mutable because the asking methods are const, and atomic so that it stays right if lines
        // are asked for on several threads.
        mutable std::atomic<std::size_t> widest{0};
    };
    auto source = std::make_shared<WidestAsk>();
    ColumnText text;
    text.appendSource(source);
    const FixtureFiles target;
    ASSERT_TRUE(kobrana::ui::SaveColumnText(text, target.path("long.txt")).saved());
    const QByteArray saved = Contents(target.path("long.txt"));
    EXPECT_EQ(saved.count('\n'), 300'000);
    EXPECT_TRUE(saved.startsWith("0\n1\n2\n"));
    EXPECT_TRUE(saved.endsWith("\n299998\n299999\n"));
    // With at most 20,000 lines a time, the 300,000 lines take at least 15 calls. A save that
    // fetched the column whole would record 300,000 here.
    EXPECT_LE(source->widest.load(), 20'000u);
}

// Root writes anywhere, so the child gives up root for nobody before it tries.
std::string DropToNobody() {
    // An empty string means success, also when there was no root to give up: the permission bits
    // already bind such a process.
    if (geteuid() != 0) return {};
    // The order matters. Once the user id has changed, the process no longer has the right to
    // change its groups, so setuid comes last.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
        return "cannot become nobody";
    }
    return {};
}

// The child hands back a single string, so the failure's number and its message are joined with a
// space, and the parent builds its expected value the same way.
std::string Described(const SaveOutcome& outcome) {
    return std::to_string(static_cast<int>(outcome.failure)) + " " +
           kobrana::ui::SaveFailureText(outcome).toStdString();
}

TEST(ColumnFile, AFolderWithoutTheRightToWriteIsToldAndKeepsItsFile) {
    const FixtureFiles target;
    const QString path = target.path("kept.txt");
    Write(path, "kept\n");
    // Nobody gets the right to write in the folder, while others keep reading and entering it. The
    // child can then reach the file, and what it lacks is the right to write.
    QFile::setPermissions(target.root(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                             QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        // A failed drop returns its reason as the output, which then differs from the expected
        // text and makes the test fail.
        if (std::string failed = DropToNobody(); !failed.empty()) return failed;
        return Described(kobrana::ui::SaveColumnText(TextOf({"new"}), path));
    });
    // Gives the right back before the first ASSERT, since a failing one returns at once and would
    // leave a folder whose entries cannot be removed.
    QFile::setPermissions(target.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    EXPECT_EQ(outcome.output,
              std::to_string(static_cast<int>(SaveFailure::Permission)) + " " +
                  kobrana::ui::SaveFailureText({SaveFailure::Permission, {}}).toStdString());
    EXPECT_EQ(Contents(path), QByteArray("kept\n"));
    EXPECT_EQ(Entries(target.root()), QStringList{"kept.txt"});
}

// Root may write any folder, so only the file's own bits keep it: a file no one may write is
// refused, whoever saves, and keeps its bytes, its owner and its mode.
TEST(ColumnFile, AFileNoOneMayWriteIsRefusedEvenToRoot) {
    const FixtureFiles target;
    const QString path = target.path("read-only.txt");
    Write(path, "kept\n");
    const QByteArray native = QFile::encodeName(path);
    // Changing a file's owner takes root. With a foreign owner, a save that put a new file in its
    // place would show as a changed st_uid.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(native.constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(native.constData(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(stat(native.constData(), &before), 0);
    const SaveOutcome outcome = kobrana::ui::SaveColumnText(TextOf({"new"}), path);
    EXPECT_EQ(outcome.failure, SaveFailure::ReadOnlyFile);
    struct stat after {};
    ASSERT_EQ(stat(native.constData(), &after), 0);
    EXPECT_EQ(Contents(path), QByteArray("kept\n"));
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    // The same inode means that the file itself stayed, and not a new one with equal bytes and
    // mode under its name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Entries(target.root()), QStringList{"read-only.txt"});
}

TEST(ColumnFile, TheSystemsReasonsAreToldInChinese) {
    const FixtureFiles target{"folder/"};
    // The first two reasons follow a shared opening that says nothing was saved, and a name that
    // is too long has a sentence of its own. The missing folder is reported and not created.
    const struct {
        const char* name;
        QString path;
        QString told;
    } rows[] = {
        {"a directory", target.path("folder"),
         QStringLiteral("文件没有保存：这个名字是一个目录。")},
        {"a missing folder", target.path("missing/list.txt"),
         QStringLiteral("文件没有保存：文件夹不存在。")},
        {"a long name", target.path(QString(300, u'n')),
         QStringLiteral("文件名或路径太长，请换一个短一些的名字。")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            kobrana::ui::SaveFailureText(kobrana::ui::SaveColumnText(TextOf({"x"}), row.path)),
            row.told);
    }
}

TEST(ColumnFile, AFullDiskIsToldAndLeavesNoPartFileAndTheOldOneAsItWas) {
    const FixtureFiles target;
    // The mount is made in a child with private mounts, so it does not reach the parent's view of
    // the file system and goes away with the child.
    const ChildOutcome outcome = RunInChild([&]() -> std::string {
        if (std::string reason = kobrana::testing::EnterPrivateMounts(); !reason.empty()) {
            return "skip: " + reason;
        }
        const std::string small = target.path("small").toStdString();
        QDir().mkpath(QString::fromStdString(small));
        // The disk holds 65,536 bytes. Mounting takes rights that the test may not have, so a
        // failure here skips the test and does not fail it.
        if (mount("kobrana-test", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
            return "skip: cannot mount a small memory file system";
        }
        const QString path = QString::fromStdString(small) + QStringLiteral("/list.txt");
        Write(path, "old\n");
        // About a megabyte, far more than the disk holds.
        std::vector<std::string> lines(20000, std::string(50, 'x'));
        // The text comes to 20,000 lines of 51 bytes, 1,020,000 in all, so the disk runs full
        // during the save.
        const SaveOutcome saved = kobrana::ui::SaveColumnText(TextOf(lines), path);
        // The file and its folder are read here, within the child, because the small disk is not
        // visible from the parent.
        return Described(saved) + "|" + Contents(path).toStdString() + "|" +
               Entries(QString::fromStdString(small)).join(',').toStdString();
    });
    ASSERT_TRUE(outcome.exitedNormally) << outcome.output;
    // The child cannot skip the test itself, so it marks its output with a prefix of 6 characters,
    // which is cut off to leave the reason.
    if (outcome.output.starts_with("skip: ")) GTEST_SKIP() << outcome.output.substr(6);
    EXPECT_EQ(outcome.output,
              std::to_string(static_cast<int>(SaveFailure::DiskFull)) + " " +
                  kobrana::ui::SaveFailureText({SaveFailure::DiskFull, {}}).toStdString() +
                  "|old\n|list.txt");
}

}  // namespace
