// Times the Generate command through the real window on the offscreen platform: choose a tree,
// press "生成", and wait until all three columns have painted once. In the same run the core
// lists the same tree without a window, at 100,000 and 1,000,000 files. At 1,000,000 files it
// also takes the window's peak memory per file, and times the path column's copy into the
// clipboard, Ctrl+End, one typed character at line 500,000 and its undo, each with a repaint;
// saving it to a file against a plain write of the same bytes, and finding its last line.
// Beside that it measures the alternative of building each column's UTF-8 text once with a
// line-start index, and the memory left after a smaller listing replaced the large one.
// Usage: window_bench [TREE_ROOT]; without an argument the trees go under $KOBRANA_BENCH_DIR,
// or /tmp/kobrana-bench. Trees left there by an earlier run are reused.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/collecting_window.h"
#include "bench/core_run.h"
#include "bench/median.h"
#include "bench/window/save_and_find.h"
#include "bench/window/slow_share.h"
#include "bench/window/window_driving.h"
#include "listing/command/generate_command.h"
#include "listing/command/listing_window.h"
#include "listing/text/text_rules.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"
#include "ui/status_panels.h"

namespace {

constexpr std::size_t kSmallTree = 100'000;
constexpr std::size_t kLargeTree = 1'000'000;
constexpr int kRuns = 5;
constexpr int kEditRuns = 9;
constexpr std::array<const char*, 3> kColumnNames = {"Memo1", "Memo2", "Memo3"};

using kobrana::Column;
using kobrana::LineSource;
using kobrana::bench::Clock;
using kobrana::bench::ColumnOf;
using kobrana::bench::Fail;
using kobrana::bench::HandleEvents;
using kobrana::bench::Mebibytes;
using kobrana::bench::Median;
using kobrana::bench::PrepareTree;
using kobrana::bench::RunCore;
using kobrana::bench::SecondsSince;
using kobrana::ui::ColumnView;

// "浏览目录" answered by the dialog seam, as a person would answer it.
void ChooseDirectory(TForm1& form, const std::string& directory) {
    const QString chosen = QString::fromStdString(directory);
    kobrana::ui::AnswerDirectoryDialogForTesting(
        [chosen](const kobrana::ui::DirectoryDialogRequest&) { return chosen; });
    form.Button3->click();
    kobrana::ui::AnswerDirectoryDialogForTesting({});
    if (SelectedDir != chosen) Fail("choosing the directory did not take");
}

// A wrong count would make every figure meaningless, so it stops the benchmark.
void CheckWindow(const TForm1& form, std::size_t expected) {
    for (const char* name : kColumnNames) {
        const qsizetype lines = ColumnOf(form, name)->lineCount();
        if (static_cast<std::size_t>(lines) != expected) {
            Fail(std::string(name) + " shows " + std::to_string(lines) + " lines, the tree holds " +
                 std::to_string(expected) + " files");
        }
    }
    if (form.StatusBar1->panelText(0).toStdString() != kobrana::FileNameCountText(expected) ||
        form.StatusBar1->panelText(1).toStdString() != kobrana::FilePathCountText(expected)) {
        Fail("the status panels do not carry the count " + std::to_string(expected));
    }
}

// From the press of "生成" until each column has painted its new lines once.
double TimeWindowRun(TForm1& form, std::size_t expected) {
    std::array<bool, 3> painted{};
    std::vector<QMetaObject::Connection> connections;
    for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
        ColumnView* column = ColumnOf(form, kColumnNames[i]);
        // The command repaints the window on its way; a paint counts once it shows lines.
        connections.push_back(QObject::connect(column, &ColumnView::painted, [&painted, i, column] {
            if (column->lineCount() > 0) painted[i] = true;
        }));
    }
    const Clock::time_point start = Clock::now();
    form.Button4->click();
    while (!std::all_of(painted.begin(), painted.end(), [](bool done) { return done; })) {
        HandleEvents();
        if (SecondsSince(start) > 120) Fail("the columns never painted");
    }
    const double seconds = SecondsSince(start);
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
    CheckWindow(form, expected);
    return seconds;
}

double Best(const std::vector<double>& seconds) {
    return *std::min_element(seconds.begin(), seconds.end());
}

double WindowOverCore(TForm1& form, const kobrana::bench::BenchTree& tree) {
    ChooseDirectory(form, tree.root);
    RunCore(tree.root, tree.files);  // warms the caches
    TimeWindowRun(form, tree.files);
    std::vector<double> window, core;
    for (int run = 0; run < kRuns; ++run) {
        core.push_back(RunCore(tree.root, tree.files).seconds);
        window.push_back(TimeWindowRun(form, tree.files));
        std::printf("  files=%zu run %d: window %.3f s, core %.3f s\n", tree.files, run + 1,
                    window.back(), core.back());
    }
    return Best(window) / Best(core);
}

struct LargeRun {
    double seconds = 0;
    kobrana::bench::PeakMemory memory;
};

LargeRun ListLargeTree(TForm1& form, const kobrana::bench::BenchTree& tree) {
    ChooseDirectory(form, tree.root);
    // The earlier listing goes first, so that the peak counts only this run.
    for (const char* name : kColumnNames) ColumnOf(form, name)->clear();
    HandleEvents();
    LargeRun run;
    run.memory =
        kobrana::bench::MeasurePeak([&] { run.seconds = TimeWindowRun(form, tree.files); });
    std::printf("  files=%zu: window %.3f s, peak %.1f MiB above the %.1f MiB held before\n",
                tree.files, run.seconds, Mebibytes(run.memory.peakBytes),
                Mebibytes(run.memory.beforeBytes));
    return run;
}

// The alternative to lines made on request: each column's UTF-8 text built once, with the
// offset where each line starts.
void MeasureTextWithLineIndex(const kobrana::bench::BenchTree& tree) {
    kobrana::bench::CollectingWindow window(tree.root);
    kobrana::GenerateListing(window);
    struct Flat {
        std::string text;
        std::vector<std::uint64_t> lineStarts;
    };
    std::array<Flat, 3> flat;
    double seconds = 0;
    const kobrana::bench::PeakMemory memory = kobrana::bench::MeasurePeak([&] {
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < flat.size(); ++i) {
            const LineSource& source = window.lines(static_cast<Column>(i));
            source.appendLines(0, source.lineCount(), flat[i].text);
            flat[i].lineStarts.reserve(source.lineCount());
            for (std::size_t at = 0; at < flat[i].text.size();
                 at = flat[i].text.find('\n', at) + 1) {
                flat[i].lineStarts.push_back(at);
            }
        }
        seconds = SecondsSince(start);
    });
    std::printf(
        "  files=%zu: UTF-8 text with a line index per column: %.3f s to build, %zu bytes per "
        "file at its peak; lines made on request: none of either\n",
        tree.files, seconds, memory.peakBytes / tree.files);
}

void SendKey(ColumnView* column, Qt::Key key, Qt::KeyboardModifiers modifiers,
             const QString& text = {}) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(column, &event);
    }
}

double MillisecondsOf(ColumnView* column, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const QString& text = {}) {
    const Clock::time_point start = Clock::now();
    SendKey(column, key, modifiers, text);
    column->viewport()->repaint();
    return SecondsSince(start) * 1000;
}

struct ColumnFigures {
    double copyAllSeconds = 0;
    double endMs = 0;
    double keystrokeMs = 0;
    double undoMs = 0;
};

ColumnFigures MeasurePathColumn(const TForm1& form, std::size_t files) {
    ColumnView* column = ColumnOf(form, "Memo2");
    column->setFocus();
    ColumnFigures figures;
    const Clock::time_point start = Clock::now();
    column->copyAll();
    figures.copyAllSeconds = SecondsSince(start);
    if (QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).count('\n') + 1 !=
        static_cast<qsizetype>(files)) {
        Fail("the clipboard does not hold the whole column");
    }
    // Whoever follows the caret by offsets has the column's characters counted on the first move.
    std::printf("  files=%zu: first Ctrl+End after the listing: %.1f ms\n", files,
                MillisecondsOf(column, Qt::Key_End, Qt::ControlModifier));
    std::vector<double> end, keystroke, undo;
    const kobrana::ui::TextPosition middle{static_cast<qsizetype>(files / 2), 0};
    for (int run = 0; run < kEditRuns; ++run) {
        SendKey(column, Qt::Key_Home, Qt::ControlModifier);
        column->viewport()->repaint();
        end.push_back(MillisecondsOf(column, Qt::Key_End, Qt::ControlModifier));
        column->setSelection(middle, middle);
        column->viewport()->repaint();
        keystroke.push_back(MillisecondsOf(column, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
        undo.push_back(MillisecondsOf(column, Qt::Key_Z, Qt::ControlModifier));
    }
    if (column->canUndo() || column->lineCount() != static_cast<qsizetype>(files)) {
        Fail("typing and undoing left the column changed");
    }
    figures.endMs = Median(end);
    figures.keystrokeMs = Median(keystroke);
    figures.undoMs = Median(undo);
    return figures;
}

// A smaller listing after the large one: what the process still holds.
void MeasureMemoryAfterSmallerListing(TForm1& form, const kobrana::bench::BenchTree& small,
                                      std::size_t heldBeforeLarge) {
    const std::size_t afterLarge = kobrana::bench::ResidentBytes();
    // The copied column would otherwise stay on the clipboard, as it should.
    QApplication::clipboard()->clear();
    ChooseDirectory(form, small.root);
    TimeWindowRun(form, small.files);
    std::printf(
        "  resident: %.1f MiB after files=%zu, %.1f MiB after files=%zu listed next "
        "(%.1f MiB before the large listing)\n",
        Mebibytes(afterLarge), kLargeTree, Mebibytes(kobrana::bench::ResidentBytes()), small.files,
        Mebibytes(heldBeforeLarge));
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string benchRoot = kobrana::bench::BenchRoot(argc, argv);
    try {
        TForm1 form;
        form.show();
        HandleEvents();
        form.CheckBox_ZiMuLu->setChecked(true);
        const kobrana::bench::BenchTree small = PrepareTree(benchRoot, kSmallTree);
        const kobrana::bench::BenchTree large = PrepareTree(benchRoot, kLargeTree);
        const double smallRatio = WindowOverCore(form, small);
        const LargeRun largeRun = ListLargeTree(form, large);
        const double largeRatio = WindowOverCore(form, large);
        const ColumnFigures column = MeasurePathColumn(form, large.files);
        const kobrana::bench::SaveFigures save =
            kobrana::bench::MeasureSavingThePathColumn(form, large.files);
        const double csvSeconds = kobrana::bench::MeasureSavingAllAsCsv(form, large.files);
        const double findMs = kobrana::bench::MeasureFindingTheLastLine(form, large.files);
        MeasureTextWithLineIndex(large);
        MeasureMemoryAfterSmallerListing(form, small, largeRun.memory.beforeBytes);
        std::printf("ratio window/core files=%zu: %.3f\n", small.files, smallRatio);
        std::printf("ratio window/core files=%zu: %.3f\n", large.files, largeRatio);
        std::printf("window files=%zu: seconds=%.3f peak_bytes_per_file=%zu\n", large.files,
                    largeRun.seconds, largeRun.memory.peakBytes / large.files);
        std::printf(
            "column files=%zu: copy_all_seconds=%.3f end_ms=%.2f keystroke_ms=%.2f "
            "undo_ms=%.2f save_seconds=%.3f find_ms=%.1f\n",
            large.files, column.copyAllSeconds, column.endMs, column.keystrokeMs, column.undoMs,
            save.saveSeconds, findMs);
        std::printf("ratio save/write files=%zu: %.3f\n", large.files,
                    save.saveSeconds / save.writeSeconds);
        std::printf("csv save lines=%zu: seconds=%.3f\n", large.files, csvSeconds);
        std::printf("ratio csvsave/save lines=%zu: %.3f\n", large.files,
                    csvSeconds / save.saveSeconds);
        kobrana::bench::MeasureSlowShare(form);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
