#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "listing/command/listing_window.h"

namespace kobrana::win32 {

class ColumnControl;
class TForm1;

/// The main window as the Generate command sees it, for the length of one run: its inputs, its
/// three columns and its status bar. While this object lasts the options are greyed and the
/// window takes no input but a stop: Esc, closing the window or 退出 end the scan via `stop`.
class FormListingWindow final : public ListingWindow {
  public:
    FormListingWindow(TForm1& form, std::stop_source stop);
    FormListingWindow(const FormListingWindow&) = delete;
    FormListingWindow& operator=(const FormListingWindow&) = delete;
    ~FormListingWindow() override;

    std::string selectedDir() const override;
    std::string maskText() const override;
    bool includeSubdirectories() const override;
    bool numberLines() const override;
    bool relativePaths() const override;

    void clearColumn(Column column) override;
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override;
    std::size_t countLines(Column column) override;

    void setStatusText(StatusPanel panel, std::string_view text) override;
    void processPendingMessages() override;
    void showScanProgress(std::size_t filesFound) override;
    std::stop_token stopToken() const override { return stop_.get_token(); }

    /// Whether the run filled the columns with a listing, even of no files.
    bool filledColumns() const { return filledColumns_; }

  private:
    ColumnControl& column(Column column) const;
    /// Between long steps: repaints and answers a stop often enough, and shows the busy state
    /// once the run has lasted.
    void stillRunning();

    TForm1& form_;
    std::stop_source stop_;
    std::vector<HWND> greyed_;
    HWND focusBefore_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastRepaint_{};
    std::size_t filesFound_ = 0;
    bool busyShown_ = false;
    bool filledColumns_ = false;
};

/// Handles the pending messages of the thread once, holding back the user's input except a
/// stop: Esc asks `stop`, and mouse buttons reach only `exitButton` and the windows' frames.
void HandlePendingMessagesDuringRun(HWND exitButton, std::stop_source& stop);

}  // namespace kobrana::win32
