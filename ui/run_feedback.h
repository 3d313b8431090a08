#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <cstddef>

namespace kobrana::ui {

class StatusPanels;

/// What the window shows while a command runs on its one thread. Once the run has lasted longer
/// than `delay`, the cursor shows that the program is busy and the status bar the running count
/// of files found; now and then the window repaints, but it takes no input until the run ends.
/// Everything is undone when the object goes.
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
    /// Lets the window handle everything pending except user input, so that it repaints.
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
