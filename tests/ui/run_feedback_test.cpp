// The wait cursor of a busy run: set once, undone once, also when the run's window goes.
#include "ui/run_feedback.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <optional>

namespace {

using kobrana::ui::RunFeedback;

// Returns nullopt when no override is set, which a shape alone could not express.
std::optional<Qt::CursorShape> OverrideCursor() {
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr) return std::nullopt;
    return cursor->shape();
}

TEST(RunFeedback, TheWaitCursorIsSetOnceAndUndoneOnce) {
    {
        RunFeedback feedback;
        EXPECT_EQ(OverrideCursor(), std::nullopt);
        feedback.setBusy(true);
        feedback.setBusy(true);
        EXPECT_EQ(OverrideCursor(), Qt::WaitCursor);
        feedback.setBusy(false);
        EXPECT_EQ(OverrideCursor(), std::nullopt) << "one cursor set, one restored";
        feedback.setBusy(true);
    }
    EXPECT_EQ(OverrideCursor(), std::nullopt);
}

}  // namespace
