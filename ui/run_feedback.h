#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <cstddef>

namespace kobrana::ui {

class StatusPanels;

/// What the window shows while a command runs on its one thread. Every few tens of milliseconds
/// the window handles its events, so that it repaints and a stop gets through (input is held back
/// by a RunInputGuard). Once the run has lasted longer than `delay`, the cursor shows that the
/// program is busy and the status bar the running count of files found. Everything is undone
/// when the object goes.
class RunFeedback {
  public:
    explicit RunFeedback(StatusPanels& statusBar,
                         std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~RunFeedback();
    RunFeedback(const RunFeedback&) = delete;
    RunFeedback& operator=(const RunFeedback&) = delete;

    void filesFound(std::size_t count);
    /// Called between long steps: shows the busy state once the delay has passed.
    void stillRunning();
    /// Lets the window handle everything pending, so that it repaints.
    static void repaintWindow();

  private:
    void showBusy();

    StatusPanels& statusBar_;
    std::chrono::milliseconds delay_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceRepaint_;
    std::size_t filesFound_ = 0;
    bool busyShown_ = false;
};

}  // namespace kobrana::ui
