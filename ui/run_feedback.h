#pragma once

namespace kobrana::ui {

/// The wait cursor over the whole program while a run is busy; undone when the object goes.
class RunFeedback {
  public:
    RunFeedback() = default;
    ~RunFeedback() { setBusy(false); }
    RunFeedback(const RunFeedback&) = delete;
    RunFeedback& operator=(const RunFeedback&) = delete;

    void setBusy(bool busy);

  private:
    bool busy_ = false;
};

}  // namespace kobrana::ui
