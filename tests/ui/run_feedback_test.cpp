// What the window shows while a long run lasts: busy cursor and running count, then nothing.
#include "ui/run_feedback.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <chrono>
#include <optional>

#include "ui/status_panels.h"

namespace {

using kobrana::ui::RunFeedback;
using kobrana::ui::StatusPanels;
using namespace std::chrono_literals;

// Returns nullopt when no override is set, which a shape alone could not express.
std::optional<Qt::CursorShape> OverrideCursor() {
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr) return std::nullopt;
    return cursor->shape();
}

TEST(RunFeedback, AfterTheDelayShowsBusyAndTheRunningCountAndUndoesBothAtTheEnd) {
    StatusPanels status(250, nullptr);
    // Set before the run so that the end of the test can show that the panel's own text survived
    // the temporary message.
    status.setPanelText(0, QStringLiteral("共3个文件名"));
    {
        // With a delay of zero the first report is already due, so the test needs no waiting.
        RunFeedback feedback(status, 0ms);
        feedback.filesFound(12345);
        EXPECT_EQ(OverrideCursor(), Qt::WaitCursor);
        EXPECT_TRUE(status.currentMessage().contains(QStringLiteral("12345")))
            << status.currentMessage().toStdString();
        feedback.filesFound(20000);
        feedback.stillRunning();
        EXPECT_EQ(OverrideCursor(), Qt::WaitCursor);
    }
    // Qt keeps override cursors on a stack. Had the later reports pushed a second one, a single
    // restore would leave it showing here.
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    EXPECT_TRUE(status.currentMessage().isEmpty());
    EXPECT_EQ(status.panelText(0), QStringLiteral("共3个文件名"));
}

TEST(RunFeedback, AShortRunShowsNothing) {
    StatusPanels status(250, nullptr);
    {
        // An hour cannot pass during the test, so the delay is still running when the feedback
        // object goes.
        RunFeedback feedback(status, 1h);
        feedback.filesFound(10);
        feedback.stillRunning();
        EXPECT_EQ(OverrideCursor(), std::nullopt);
        EXPECT_TRUE(status.currentMessage().isEmpty());
    }
    EXPECT_EQ(OverrideCursor(), std::nullopt);
}

}  // namespace
