/*
 * Times saving the path column, saving all three columns as CSV, and finding the path column's
 * last line, in a window that already holds the listing of `files` files. Both savers write into a
 * temporary folder that is removed when the function ends. They read each result back after its
 * time is taken and check its line ends against `files`, so a short file cannot pass for a fast
 * save. They keep the smallest time of their runs, while the search returns the median.
 */
#include "bench/window/save_and_find.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "bench/median.h"
#include "column/column_search.h"
#include "column/csv_table.h"
#include "column/text_search.h"
#include "ui/Unit1.h"
#include "ui/column_file.h"
#include "ui/column_view.h"
#include "ui/find_bar.h"

namespace kobrana::bench {
namespace {

constexpr int kSaveRuns = 5;
constexpr int kCsvSaveRuns = 3;
constexpr int kFindRuns = 9;

// The pointer is dereferenced right after the check, so this relies on Fail not returning.
ui::ColumnView& Column(const TForm1& form, const QString& name) {
    auto* column = form.findChild<ui::ColumnView*>(name);
    if (column == nullptr) Fail("the window has no column " + name.toStdString());
    return *column;
}

ui::ColumnView& PathColumn(const TForm1& form) { return Column(form, QStringLiteral("Memo2")); }

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail("cannot read back " + path.toStdString());
    return file.readAll();
}

// The clock runs through close(), because QFile buffers what it is given and may hand the last
// bytes to the system only there.
double PlainWrite(const QString& path, const QByteArray& bytes) {
    const Clock::time_point start = Clock::now();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        Fail("cannot write " + path.toStdString());
    }
    file.close();
    return SecondsSince(start);
}

}  // namespace

SaveFigures MeasureSavingThePathColumn(const TForm1& form, std::size_t files) {
    const ui::ColumnView& column = PathColumn(form);
    QTemporaryDir folder;
    if (!folder.isValid()) Fail("cannot make a folder to save into");
    const QString saved = folder.filePath(QStringLiteral("文件路径.txt"));
    const QString written = folder.filePath(QStringLiteral("written.txt"));
    // Starts far above any real time, so the first run's figures replace both values.
    SaveFigures best{1e9, 1e9};
    for (int run = 0; run < kSaveRuns; ++run) {
        const Clock::time_point start = Clock::now();
        if (!ui::SaveColumnText(column.content(), saved).saved()) Fail("saving the column failed");
        best.saveSeconds = std::min(best.saveSeconds, SecondsSince(start));
        // Read back outside the timed part; the same bytes then go to PlainWrite, so both figures
        // cover equal content.
        const QByteArray bytes = Contents(saved);
        // The last line needs its '\n' too: 1,000,000 files take 1,000,000 of them, and a text
        // without the final one would count 999,999.
        if (bytes.count('\n') != static_cast<qsizetype>(files)) {
            Fail("the saved file does not hold one line per file");
        }
        best.writeSeconds = std::min(best.writeSeconds, PlainWrite(written, bytes));
        // Shows the best times so far, not this run's own.
        std::printf("  files=%zu save run %d: save %.3f s, plain write %.3f s\n", files, run + 1,
                    best.saveSeconds, best.writeSeconds);
    }
    return best;
}

double MeasureSavingAllAsCsv(const TForm1& form, std::size_t files) {
    // The bench lists full paths without numbers.
    const column::ListingColumns columns{.names = Column(form, QStringLiteral("Memo1")).content(),
                                         .paths = PathColumn(form).content(),
                                         .map = Column(form, QStringLiteral("Memo3")).content()};
    QTemporaryDir folder;
    if (!folder.isValid()) Fail("cannot make a folder to save into");
    const QString saved = folder.filePath(QStringLiteral("文件列表.csv"));
    double best = 1e9;
    for (int run = 0; run < kCsvSaveRuns; ++run) {
        const Clock::time_point start = Clock::now();
        // The rows are made while the file is being written, chunk by chunk through `write`, so
        // the time covers both.
        const ui::SaveOutcome outcome = ui::SaveFile(saved, [&](const ui::ChunkWrite& write) {
            return column::ForEachCsvChunk(columns, {}, write);
        });
        if (!outcome.saved()) Fail("saving the table failed");
        best = std::min(best, SecondsSince(start));
        const QByteArray bytes = Contents(saved);
        // One line end more than there are files: 1,000,000 files need 1,000,001.
        if (bytes.count("\r\n") != static_cast<qsizetype>(files) + 1) {
            Fail("the table does not hold a row per file");
        }
        // A row that ends in two empty fields fails the run.
        if (bytes.contains(",,\r\n")) Fail("a listed file's facts are missing");
        std::printf("  files=%zu csv save run %d: %.3f s, %.1f MiB\n", files, run + 1, best,
                    static_cast<double>(bytes.size()) / (1 << 20));
    }
    return best;
}

double MeasureFindingTheLastLine(TForm1& form, std::size_t files) {
    ui::ColumnView& column = PathColumn(form);
    // The column must hold at least one line, or this is -1.
    const qsizetype last = column.lineCount() - 1;
    const QString needle = ui::ToQString(column.content().line(last));
    const TextSearch search(needle.toStdString(), false);
    // With a second match the search could stop before the last line and time a shorter way.
    if (column::CountMatches(column.content(), search, 0, column.lineCount()) != 1) {
        Fail("the last line's text is found elsewhere too");
    }
    ui::FindBar& bar = *form.FindBar1;
    bar.openFor(&column);
    bar.findChild<QLineEdit*>(QStringLiteral("FindField"))->setText(needle);
    std::vector<double> milliseconds;
    for (int run = 0; run < kFindRuns; ++run) {
        // Each run starts without the previous match selected, and this repaint is done before the
        // clock starts.
        column.setSelection({}, {});
        column.viewport()->repaint();
        const Clock::time_point start = Clock::now();
        bar.findNext();
        column.viewport()->repaint();
        milliseconds.push_back(SecondsSince(start) * 1000);
        if (column.caretPosition().line != last) Fail("the find bar did not reach the last line");
    }
    bar.closeBar();
    const double median = Median(std::move(milliseconds));
    std::printf("  files=%zu: find the last line %.1f ms (median of %d)\n", files, median,
                kFindRuns);
    return median;
}

}  // namespace kobrana::bench
