#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "form/run_session.h"

namespace kobrana::form {

/// What a window does for a run, on its own thread: the small part of a run that is the
/// window's own. Controls are named as in the window's definition.
class RunWindow : public RunColumns {
  public:
    virtual RunInputs runInputs() const = 0;
    /// Greys a control or makes it live again; for PageControl1, its row of tabs.
    virtual void setEnabled(std::string_view control, bool enabled) = 0;
    virtual bool isEnabled(std::string_view control) const = 0;
    /// The control that has the focus, as the window records it also while it is not active;
    /// empty when none has.
    virtual std::string focusedControl() const = 0;
    virtual void setFocus(std::string_view control) = 0;
    /// The wait cursor over the whole window, 退出 included, while a run is busy.
    virtual void setBusyCursor(bool busy) = 0;
    /// From any thread: asks the window's thread to call ListingRun::update() soon.
    virtual void wake() = 0;
};

/// One run as the window lives it. While it lasts the window's thread handles its events as
/// usual and calls update() every kRunTickInterval and whenever wake() asks; the greyed controls
/// take no input, Esc stops the run, and closing the window or 退出 end it.
class ListingRun {
  public:
    /// Greys the controls of kGreyedDuringRun, moves the focus off them and starts the run.
    explicit ListingRun(RunWindow& window);
    /// Stops the run if it still goes and undoes what the run did to the window (see finish()).
    ~ListingRun();
    ListingRun(const ListingRun&) = delete;
    ListingRun& operator=(const ListingRun&) = delete;

    /// Shows what the run wrote since the last call and, once the run has lasted kBusyDelay, the
    /// busy state: the wait cursor and the running count in status panel 0. Whether the run has
    /// ended.
    bool update(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    bool ended() const { return session_->ended(); }
    /// Esc: the run stops at its next step and shows how far it got.
    void stop() { session_->requestStop(); }

    enum class CloseAnswer {
        CloseNow,    ///< the run has ended: the window closes as it would without one
        EndProgram,  ///< the run is held in a read that does not return: end the program now
    };
    /// Closing the window or 退出 during the run: stops it and waits at most kCloseWait for it.
    CloseAnswer close();

    /// Once ended, or stopping it first: shows the run's last results, makes the greyed controls
    /// live again, takes the busy state away and gives the focus back to where it was. Whether the
    /// run filled the columns with a listing, even of no files.
    bool finish();

  private:
    RunWindow& window_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::vector<std::string_view> greyed_;
    std::string focusedBefore_;
    bool busyShown_ = false;
    std::size_t countShown_ = 0;
    bool finished_ = false;
    std::unique_ptr<RunSession> session_;
};

/// Ends the program at once, without waiting for threads held in the kernel, once what is
/// buffered for the standard streams is written; for a close that a stuck run must not delay.
[[noreturn]] void EndProgramNow();

}  // namespace kobrana::form
