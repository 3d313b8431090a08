// The window's peak memory over a tree whose paths run to megabytes: 5,000 levels of 255-byte
// directory names, each holding one file. Through the real window on the offscreen platform,
// with wrapping on and then off: 生成 until the three columns have painted, then in the path
// column Ctrl+End to the end of the longest line, Shift+Home to select its last row, Ctrl+C, and
// Ctrl+Home back. Prints
//   window shape=long-paths levels=5000: peak_mb=M wrap=on
//   window shape=long-paths levels=5000: peak_mb=M wrap=off
// with M the process's peak resident memory during that run, what it held before included.
// Usage: long_paths_bench [TREE_ROOT]; the tree goes under it (default as for window_bench).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <array>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "bench/window/window_driving.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"

namespace {

constexpr std::size_t kLevels = 5000;
constexpr std::array<const char*, 3> kColumnNames = {"Memo1", "Memo2", "Memo3"};

using kobrana::bench::Clock;
using kobrana::bench::ColumnOf;
using kobrana::bench::Fail;
using kobrana::bench::HandleEvents;
using kobrana::bench::SecondsSince;
using kobrana::ui::ColumnView;

void SendKey(ColumnView* column, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(column, &event);
    }
    column->viewport()->repaint();
}

void ListAndWalkTheLongestLine(TForm1& form) {
    std::array<bool, 3> painted{};
    std::array<QMetaObject::Connection, 3> connections;
    for (std::size_t i = 0; i < kColumnNames.size(); ++i) {
        ColumnView* column = ColumnOf(form, kColumnNames[i]);
        connections[i] = QObject::connect(column, &ColumnView::painted, [&painted, i, column] {
            if (column->lineCount() > 0) painted[i] = true;
        });
    }
    const Clock::time_point start = Clock::now();
    form.Button4->click();
    while (!painted[0] || !painted[1] || !painted[2]) {
        HandleEvents();
        if (SecondsSince(start) > 600) Fail("the columns never painted");
    }
    for (const QMetaObject::Connection& connection : connections) {
        QObject::disconnect(connection);
    }
    ColumnView* paths = ColumnOf(form, "Memo2");
    if (paths->lineCount() != static_cast<qsizetype>(kLevels)) Fail("the listing is incomplete");
    paths->setFocus();
    SendKey(paths, Qt::Key_End, Qt::ControlModifier);
    SendKey(paths, Qt::Key_Home, Qt::ShiftModifier);
    SendKey(paths, Qt::Key_C, Qt::ControlModifier);
    const QByteArray copied =
        QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
    if (!copied.endsWith("/a.txt")) Fail("the last row of the longest path was not copied");
    for (int page = 0; page < 3; ++page) SendKey(paths, Qt::Key_PageUp, Qt::NoModifier);
    SendKey(paths, Qt::Key_Home, Qt::ControlModifier);
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    try {
        const std::string root =
            kobrana::bench::BenchRoot(argc, argv) + "/long-paths-" + std::to_string(kLevels);
        const kobrana::bench::BenchTree tree =
            kobrana::bench::BuildShapeTree(root, kobrana::bench::TreeShape::LongPaths, kLevels);
        TForm1 form;
        form.show();
        HandleEvents();
        const QString chosen = QString::fromStdString(tree.root);
        kobrana::ui::AnswerDirectoryDialogForTesting(
            [chosen](const kobrana::ui::DirectoryDialogRequest&) { return chosen; });
        form.Button3->click();
        kobrana::ui::AnswerDirectoryDialogForTesting({});
        form.CheckBox_ZiMuLu->setChecked(true);
        for (const bool wraps : {true, false}) {
            for (const char* name : kColumnNames) {
                ColumnOf(form, name)->clear();
                ColumnOf(form, name)->setWrapsLines(wraps);
            }
            QApplication::clipboard()->clear();
            HandleEvents();
            const kobrana::bench::PeakMemory memory =
                kobrana::bench::MeasurePeak([&] { ListAndWalkTheLongestLine(form); });
            std::printf("window shape=long-paths levels=%zu: peak_mb=%.0f wrap=%s\n", kLevels,
                        kobrana::bench::Mebibytes(memory.beforeBytes + memory.peakBytes),
                        wraps ? "on" : "off");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "long_paths_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
