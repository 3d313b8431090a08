#include "ui/run_feedback.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

#include "ui/status_panels.h"

namespace kobrana::ui {
namespace {

// Often enough for a count that visibly runs, rarely enough to cost nothing next to the scan.
constexpr qint64 kRepaintIntervalMs = 100;

}  // namespace

RunFeedback::RunFeedback(StatusPanels& statusBar, std::chrono::milliseconds delay)
    : statusBar_(statusBar), delay_(delay) {
    sinceStart_.start();
}

RunFeedback::~RunFeedback() {
    if (!busyShown_) return;
    statusBar_.clearMessage();
    QApplication::restoreOverrideCursor();
}

void RunFeedback::filesFound(std::size_t count) {
    filesFound_ = count;
    stillRunning();
}

void RunFeedback::stillRunning() {
    if (sinceStart_.elapsed() < delay_.count()) return;
    if (busyShown_ && sinceRepaint_.elapsed() < kRepaintIntervalMs) return;
    showBusy();
    repaintWindow();
    sinceRepaint_.start();
}

void RunFeedback::repaintWindow() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RunFeedback::showBusy() {
    if (!busyShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyShown_ = true;
    }
    statusBar_.showMessage(QStringLiteral("已找到 %1 个文件…").arg(filesFound_));
}

}  // namespace kobrana::ui
