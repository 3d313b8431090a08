// Times the Generate command through the real window on the offscreen platform: choose the
// 100,000-file tree, press "生成", and wait until the three columns and both panels are filled and
// the window has handled its events. In the same run it times handing the same three texts to
// three fresh QPlainTextEdits, and lists the 1,000,000-file tree through the window for its time
// and peak memory per listed file.
// Usage: window_bench [TREE_ROOT]; without an argument the trees go under $KOBRANA_BENCH_DIR,
// or /tmp/kobrana-bench. Trees left there by an earlier run are reused.
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "listing/text_rules.h"
#include "ui/Unit1.h"
#include "ui/directory_dialog.h"
#include "ui/status_panels.h"

namespace {

constexpr std::size_t kSmallTree = 100'000;
constexpr std::size_t kLargeTree = 1'000'000;
constexpr int kRuns = 5;
constexpr std::array<const char*, 3> kColumnNames = {"Memo1", "Memo2", "Memo3"};

using kobrana::bench::Clock;
using kobrana::bench::Fail;
using kobrana::bench::PrepareTree;
using kobrana::bench::SecondsSince;

// One pass over everything pending: layouts, repaints, deferred deletes.
void HandleEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QPlainTextEdit* Column(const TForm1& form, const char* name) {
    auto* column = form.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
    if (column == nullptr) Fail(std::string("the window has no column ") + name);
    return column;
}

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
        const int lines = Column(form, name)->document()->blockCount();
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

double TimeWindowRun(TForm1& form, std::size_t expected) {
    const Clock::time_point start = Clock::now();
    form.Button4->click();
    HandleEvents();
    const double seconds = SecondsSince(start);
    CheckWindow(form, expected);
    return seconds;
}

// Three fresh text widgets of the columns' sizes, shown, and each given its text in one call.
double TimeBareWidgets(const TForm1& form, const std::array<QString, 3>& texts) {
    QWidget window;
    window.resize(form.size());
    std::array<QPlainTextEdit*, 3> edits{};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const QPlainTextEdit* column = Column(form, kColumnNames[i]);
        edits[i] = new QPlainTextEdit(&window);
        edits[i]->setGeometry(QRect(column->mapTo(&form, QPoint(0, 0)), column->size()));
    }
    window.show();
    HandleEvents();
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < edits.size(); ++i) edits[i]->setPlainText(texts[i]);
    HandleEvents();
    return SecondsSince(start);
}

double Best(const std::vector<double>& seconds) {
    return *std::min_element(seconds.begin(), seconds.end());
}

double WindowOverBareWidgets(TForm1& form, const std::string& benchRoot) {
    const kobrana::bench::BenchTree tree = PrepareTree(benchRoot, kSmallTree);
    ChooseDirectory(form, tree.root);
    TimeWindowRun(form, tree.files);  // warms the caches
    std::array<QString, 3> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = Column(form, kColumnNames[i])->toPlainText();
    }
    std::vector<double> window, bare;
    for (int run = 0; run < kRuns; ++run) {
        window.push_back(TimeWindowRun(form, tree.files));
        bare.push_back(TimeBareWidgets(form, texts));
        std::printf("  run %d: window %.3f s, bare widgets %.3f s\n", run + 1, window.back(),
                    bare.back());
    }
    std::printf("files=%zu: window %.3f s, bare widgets %.3f s (best of %d runs each)\n",
                tree.files, Best(window), Best(bare), kRuns);
    return Best(window) / Best(bare);
}

struct LargeRun {
    std::size_t files = 0;
    double seconds = 0;
    std::size_t peakBytes = 0;
};

LargeRun ListLargeTree(TForm1& form, const std::string& benchRoot) {
    const kobrana::bench::BenchTree tree = PrepareTree(benchRoot, kLargeTree);
    ChooseDirectory(form, tree.root);
    // The small run's texts go first, so that the peak counts only this run.
    for (const char* name : kColumnNames) Column(form, name)->clear();
    HandleEvents();
    LargeRun run;
    run.files = tree.files;
    const kobrana::bench::PeakMemory memory =
        kobrana::bench::MeasurePeak([&] { run.seconds = TimeWindowRun(form, tree.files); });
    run.peakBytes = memory.peakBytes;
    std::printf("files=%zu: window %.3f s, peak %.1f MiB above the %.1f MiB held before\n",
                run.files, run.seconds, run.peakBytes / 1048576.0, memory.beforeBytes / 1048576.0);
    return run;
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
        const double ratio = WindowOverBareWidgets(form, benchRoot);
        const LargeRun large = ListLargeTree(form, benchRoot);
        std::printf("ratio window/bare-widget files=%zu: %.3f\n", kSmallTree, ratio);
        std::printf("window files=%zu: seconds=%.3f peak_bytes_per_file=%zu\n", large.files,
                    large.seconds, large.peakBytes / large.files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "window_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
