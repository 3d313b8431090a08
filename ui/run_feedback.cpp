/*
 * Pairs each override cursor with one restore; repeating a state leaves Qt's stack of override
 * cursors untouched.
 */
#include "ui/run_feedback.h"

#include <QApplication>
#include <QCursor>

namespace kobrana::ui {

void RunFeedback::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace kobrana::ui
