// The columns during a run over a slow share: the listing's beginning shows as it grows, read
// but not edited, panel 1 names the directory the beginning waits on, and the end is as ever.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "tests/listing/posix/fuse_tree.h"
#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/status_panels.h"

namespace {

using kobrana::testing::FuseTree;
using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::ColumnWidget;
using kobrana::ui::testing::FixtureFiles;

constexpr int kDirectories = 12;
constexpr int kFilesEach = 3;

// Each directory takes a while to read; d05 so long that the beginning waits on it for more
// than a second, d06 longer still, so that the run goes on after the beginning has moved past d05.
std::vector<std::string> SlowShare() {
    std::vector<std::string> entries;
    for (int directory = 0; directory < kDirectories; ++directory) {
        const std::string name =
            "/d" + std::string(directory < 10 ? "0" : "") + std::to_string(directory);
        entries.push_back("dir:" + name + ":" + std::to_string(100 + directory));
        const char* delay = directory == 5 ? "1.6" : directory == 6 ? "2.4" : "0.2";
        entries.push_back("slow:" + name + ":" + delay);
        for (int file = 0; file < kFilesEach; ++file) {
            entries.push_back("file:" + name + "/f" + std::to_string(file) + ".txt");
        }
    }
    return entries;
}

// What the window showed while the run went on, looked at every 50 ms.
struct DuringRun {
    int mostLines = 0;
    bool typingChangedAColumn = false;
    QStringList hints;  // panel 1's texts, each once, in order
    bool hintWentBeforeTheEnd = false;
};

class StreamingColumns : public kobrana::ui::testing::ListingForm {};

TEST_F(StreamingColumns, ShowTheBeginningAsItGrowsReadOnlyNameTheAwaitedDirectoryAndEndAsEver) {
    const FixtureFiles parent;
    const FuseTree share(parent.root().toStdString(), SlowShare());
    if (!share.unavailable().empty()) GTEST_SKIP() << share.unavailable();
    dialog.choose(QString::fromStdString(share.root()));
    browse();
    form->CheckBox_ZiMuLu->setChecked(true);

    DuringRun seen;
    QTimer probe;
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, form.get(), [&] {
        if (form->Button4->isEnabled()) return;  // not running
        const QStringList lines = ColumnLines(*form, "Memo1");
        seen.mostLines = std::max(seen.mostLines, static_cast<int>(lines.size()));
        if (!lines.isEmpty()) {
            QTest::keyClicks(ColumnWidget(*form, "Memo1"), QStringLiteral("x"));
            QTest::keyClick(ColumnWidget(*form, "Memo1"), Qt::Key_Delete);
            if (ColumnLines(*form, "Memo1") != lines) seen.typingChangedAColumn = true;
        }
        const QString hint = form->StatusBar1->panelText(1);
        if (seen.hints.isEmpty() || seen.hints.back() != hint) seen.hints.push_back(hint);
        if (hint.isEmpty() && !seen.hints.filter(QStringLiteral("正在读取 ")).isEmpty()) {
            seen.hintWentBeforeTheEnd = true;
        }
    });
    probe.start();
    generate();
    probe.stop();

    EXPECT_GT(seen.mostLines, 0) << "the columns stayed empty during the run";
    EXPECT_LT(seen.mostLines, kDirectories * kFilesEach) << "all came only at the end";
    EXPECT_FALSE(seen.typingChangedAColumn);
    const QStringList hints = seen.hints.filter(QStringLiteral("正在读取 "));
    ASSERT_FALSE(hints.isEmpty()) << seen.hints.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(hints.front().contains(QStringLiteral("d05"))) << hints.front().toStdString();
    EXPECT_TRUE(seen.hintWentBeforeTheEnd) << seen.hints.join(QLatin1Char('|')).toStdString();

    // The end is today's: every line, in order, and the counts.
    const QStringList names = ColumnLines(*form, "Memo1");
    ASSERT_EQ(names.size(), kDirectories * kFilesEach);
    for (int index = 0; index < names.size(); ++index) {
        EXPECT_EQ(names[index], QStringLiteral("f%1.txt").arg(index % kFilesEach));
    }
    EXPECT_EQ(panel(0), QStringLiteral("共%1个文件名").arg(kDirectories * kFilesEach));
    EXPECT_EQ(panel(1), QStringLiteral("共%1个文件路径").arg(kDirectories * kFilesEach));
    // Editing is back.
    QTest::keyClicks(ColumnWidget(*form, "Memo1"), QStringLiteral("x"));
    EXPECT_NE(ColumnLines(*form, "Memo1"), names);
}

}  // namespace
