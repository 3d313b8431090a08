#include "form/run_state.h"

#include <cstdio>
#include <cstdlib>

#include "form/run_policy.h"

namespace kobrana::form {

ListingRun::ListingRun(RunWindow& window) : window_(window) {
    focusedBefore_ = window_.focusedControl();
    // Greying the control with the focus would leave keys without a receiver, Esc among them.
    if (const std::string_view focus = FocusDuringRun(focusedBefore_); !focus.empty()) {
        window_.setFocus(focus);
    }
    for (const std::string_view control : kGreyedDuringRun) {
        if (!window_.isEnabled(control)) continue;
        window_.setEnabled(control, false);
        greyed_.push_back(control);
    }
    session_ = std::make_unique<RunSession>(window_.runInputs(), [&window] { window.wake(); });
}

ListingRun::~ListingRun() {
    session_->requestStop();
    if (!finished_) finish();
}

bool ListingRun::update(std::chrono::steady_clock::time_point now) {
    // The count goes first: the run's own status, when it has ended, comes after it.
    if (!session_->ended() && now - started_ >= kBusyDelay) {
        const bool becomesBusy = !busyShown_;
        if (becomesBusy) {
            window_.setBusyCursor(true);
            // The last run's path count says nothing of this one.
            window_.setStatusText(StatusPanel::FilePaths, {});
        }
        busyShown_ = true;
        const std::size_t count = session_->filesFound();
        if (becomesBusy || count != countShown_) {
            window_.setStatusText(StatusPanel::FileNames, RunningCountText(count));
            countShown_ = count;
        }
    }
    session_->deliver(window_);
    return session_->ended();
}

ListingRun::CloseAnswer ListingRun::close() {
    session_->requestStop();
    return session_->waitForEnd(kCloseWait) ? CloseAnswer::CloseNow : CloseAnswer::EndProgram;
}

bool ListingRun::finish() {
    // A run that still goes when the window stops handling it (the program quits) is stopped,
    // which its scan answers at once.
    if (!session_->ended()) session_->requestStop();
    session_->waitForEnd(std::chrono::hours(24));
    session_->deliver(window_);
    finished_ = true;
    for (const std::string_view control : greyed_) window_.setEnabled(control, true);
    if (busyShown_) window_.setBusyCursor(false);
    if (!focusedBefore_.empty()) {
        const std::string_view focus =
            FocusAfterRun(focusedBefore_, window_.isEnabled(focusedBefore_));
        if (!focus.empty()) window_.setFocus(focus);
    }
    return session_->filledColumns();
}

void EndProgramNow() {
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace kobrana::form
