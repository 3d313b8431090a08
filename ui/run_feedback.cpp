#include "ui/run_feedback.h"

#include <QApplication>
#include <QCursor>

#include "ui/status_panels.h"

namespace kobrana::ui {

void RunFeedback::showBusy(const QString& runningCount) {
    if (!busyShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busyShown_ = true;
    }
    statusBar_.showMessage(runningCount);
}

void RunFeedback::hideBusy() {
    if (!busyShown_) return;
    busyShown_ = false;
    statusBar_.clearMessage();
    QApplication::restoreOverrideCursor();
}

}  // namespace kobrana::ui
