#pragma once

#include <QString>

namespace kobrana::ui {

class StatusPanels;

/// How the window shows that a run is busy: the wait cursor over the program and the running
/// count as the status bar's message. When to show it the run decides; everything is undone when
/// the object goes.
class RunFeedback {
  public:
    explicit RunFeedback(StatusPanels& statusBar) : statusBar_(statusBar) {}
    ~RunFeedback() { hideBusy(); }
    RunFeedback(const RunFeedback&) = delete;
    RunFeedback& operator=(const RunFeedback&) = delete;

    void showBusy(const QString& runningCount);
    void hideBusy();

  private:
    StatusPanels& statusBar_;
    bool busyShown_ = false;
};

}  // namespace kobrana::ui
