#include "ui/run_feedback.h"

#include <QApplication>
#include <QCursor>

#include "ui/status_panels.h"

namespace kobrana::ui {
namespace {

// Often enough for a count that visibly runs and a stop that answers at once, rarely enough to
// cost nothing next to the scan.
constexpr qint64 kRepaintIntervalMs = 50;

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
    if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintIntervalMs) return;
    // The window answers a stop from the first call on; only a run that lasts shows it is busy.
    if (sinceStart_.elapsed() >= delay_.count()) showBusy();
    repaintWindow();
    sinceRepaint_.start();
}

void RunFeedback::repaintWindow() { QCoreApplication::processEvents(); }

void RunFeedback::showBusy() {
    if (!busyShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyShown_ = true;
    }
    statusBar_.showMessage(QStringLiteral("已找到 %1 个文件…").arg(filesFound_));
}

}  // namespace kobrana::ui
