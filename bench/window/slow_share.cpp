/*
 * Measures how soon the window shows its first lines when directories are slow to read. It
 * describes a tree as text entries, has FuseTree serve it, chooses its root through the dialog
 * seam and runs the listing. A timer watches the name column during the run and notes when lines
 * first appear. The ratio printed at the end is near 0 when lines show early and 1 when they come
 * only with the end.
 */
#include "bench/window/slow_share.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/listing/posix/fuse_tree.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"

namespace kobrana::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDirectories = 400;
constexpr int kFilesEach = 5;
// Kept as text because it is pasted into the entries as it stands.
constexpr const char* kReadSeconds = "0.2";

// Makes one entry for the root and seven for each directory, 2,801 in all. For directory 7 they
// begin with "dir:/d007:1007" and "slow:/d007:0.2", then "file:/d007/f0.txt". The 401 slow entries
// add up to 80.2 s if waited out one after another.
std::vector<std::string> SlowShare() {
    std::vector<std::string> entries = {std::string("slow:/:") + kReadSeconds};
    for (int directory = 0; directory < kDirectories; ++directory) {
        char name[16];
        std::snprintf(name, sizeof name, "/d%03d", directory);
        entries.push_back(std::string("dir:") + name + ":" + std::to_string(1000 + directory));
        entries.push_back(std::string("slow:") + name + ":" + kReadSeconds);
        for (int file = 0; file < kFilesEach; ++file) {
            entries.push_back(std::string("file:") + name + "/f" + std::to_string(file) + ".txt");
        }
    }
    return entries;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

void MeasureSlowShare(TForm1& form) {
    // Declared before the share, so the folder is removed only after the share has been destroyed.
    const QTemporaryDir parent;
    const testing::FuseTree share(parent.path().toStdString(), SlowShare());
    if (!share.unavailable().empty()) {
        std::printf("window slow share: skipped, %s\n", share.unavailable().c_str());
        return;
    }
    const QString root = QString::fromStdString(share.root());
    ui::AnswerDirectoryDialogForTesting([root](const ui::DirectoryDialogRequest&) { return root; });
    form.Button3->click();
    ui::AnswerDirectoryDialogForTesting({});

    // The columns still hold the listing timed before; only this run's lines may count.
    for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
        form.findChild<ui::ColumnView*>(QString::fromLatin1(name))->clear();
    }
    const auto* names = form.findChild<ui::ColumnView*>(QStringLiteral("Memo1"));
    std::optional<double> firstLines;
    QTimer look;
    look.setInterval(5);
    const Clock::time_point start = Clock::now();
    // Runs only when events are handled during the click below; the first tick that finds lines
    // sets the time, and later ones leave it alone.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!firstLines && names->lineCount() > 0) firstLines = Since(start);
    });
    look.start();
    form.Button4->click();  // returns when the run has ended
    const double all = Since(start);
    look.stop();
    // Expects 400 * 5 = 2,000 lines; any other count ends here without a ratio.
    if (names->lineCount() != kDirectories * kFilesEach) {
        std::printf("window slow share: listed %lld files, not %d\n",
                    static_cast<long long>(names->lineCount()), kDirectories * kFilesEach);
        return;
    }
    // If no tick saw lines before the run ended, the whole time stands in and the ratio is 1.
    const double first = firstLines.value_or(all);
    std::printf("window slow share: first_lines_seconds=%.3f all_seconds=%.3f\n", first, all);
    std::printf("ratio first/all window slowshare: %.3f\n", first / all);
}

}  // namespace kobrana::bench
