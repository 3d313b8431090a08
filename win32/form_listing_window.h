#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "form/run_state.h"

namespace kobrana::win32 {

class ColumnControl;
class TForm1;

/// Posted to the form by a run's thread when it has something to show, and the timer by which
/// the form shows how far the run has got: both call FormListingWindow::update().
inline constexpr UINT kRunReportMessage = WM_APP + 1;
inline constexpr UINT_PTR kRunTimer = 1;

/// The main window's part in a run: its inputs, controls, columns and status bar as the run
/// sees them, and the message loop the window's thread keeps running while the run goes on.
class FormListingWindow final : public form::RunWindow {
  public:
    explicit FormListingWindow(TForm1& form) : form_(form) {}
    FormListingWindow(const FormListingWindow&) = delete;
    FormListingWindow& operator=(const FormListingWindow&) = delete;

    /// Runs one listing to its end, handling the thread's messages meanwhile. Whether it filled
    /// the columns with a listing, even of no files.
    bool run();
    /// Shows what the run has got to: for kRunReportMessage and kRunTimer.
    void update();
    void stop();
    /// Closing the window during the run (see ListingRun::close()).
    void closeDuringRun();

    form::RunInputs runInputs() const override;
    void setEnabled(std::string_view control, bool enabled) override;
    bool isEnabled(std::string_view control) const override;
    std::string focusedControl() const override;
    void setFocus(std::string_view control) override;
    void setBusyCursor(bool busy) override;
    void wake() override;

    void clearColumn(Column column) override;
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override;
    void setStatusText(StatusPanel panel, std::string_view text) override;
    void setElidedStatusText(StatusPanel panel, std::string_view text) override;

  private:
    HWND control(std::string_view name) const;
    ColumnControl& column(Column column) const;
    void setColumnsReadOnly(bool readOnly) const;
    /// Handles one message of the thread as a run allows: Esc stops it, input reaches only the
    /// live controls and the windows' frames. False once the thread is to quit.
    bool handleMessageDuringRun();
    bool isForLiveControl(HWND window) const;

    TForm1& form_;
    form::ListingRun* run_ = nullptr;
};

}  // namespace kobrana::win32
