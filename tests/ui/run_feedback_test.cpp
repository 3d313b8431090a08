// What the window shows while a long run is busy: the wait cursor and the running count, then
// nothing.
#include "ui/run_feedback.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <optional>

#include "ui/status_panels.h"

namespace {

using kobrana::ui::RunFeedback;
using kobrana::ui::StatusPanels;

std::optional<Qt::CursorShape> OverrideCursor() {
    const QCursor* cursor = QApplication::overrideCursor();
    if (cursor == nullptr) return std::nullopt;
    return cursor->shape();
}

TEST(RunFeedback, ShowsBusyAndTheRunningCountAndUndoesBothOnceAtTheEnd) {
    StatusPanels status(250, nullptr);
    status.setPanelText(0, QStringLiteral("共3个文件名"));
    {
        RunFeedback feedback(status);
        EXPECT_EQ(OverrideCursor(), std::nullopt);
        feedback.showBusy(QStringLiteral("已找到 12345 个文件…"));
        feedback.showBusy(QStringLiteral("已找到 20000 个文件…"));
        EXPECT_EQ(OverrideCursor(), Qt::WaitCursor);
        EXPECT_EQ(status.currentMessage(), QStringLiteral("已找到 20000 个文件…"));
        feedback.hideBusy();
        EXPECT_EQ(OverrideCursor(), std::nullopt) << "one cursor set, one restored";
        feedback.showBusy(QStringLiteral("已找到 1 个文件…"));
    }
    EXPECT_EQ(OverrideCursor(), std::nullopt);
    EXPECT_TRUE(status.currentMessage().isEmpty());
    EXPECT_EQ(status.panelText(0), QStringLiteral("共3个文件名"));
}

}  // namespace
