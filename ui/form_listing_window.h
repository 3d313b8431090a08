#pragma once

#include <array>
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

#include "listing/command/listing_window.h"
#include "ui/run_feedback.h"
#include "ui/run_input_guard.h"

class TForm1;

namespace kobrana::ui {

class ColumnView;

/// The main window as the Generate command sees it, for the length of one run: its inputs, its
/// three columns and its status bar. While this object lasts the window shows a long run's busy
/// state and takes no input but a stop: Esc, closing the window or 退出 end the scan via `stop`.
class FormListingWindow final : public ListingWindow {
  public:
    FormListingWindow(TForm1& form, std::stop_source stop);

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
    ColumnView& column(Column column) const;

    TForm1& form_;
    std::array<ColumnView*, 3> columns_;
    std::stop_source stop_;
    RunInputGuard inputGuard_;
    RunFeedback feedback_;
    bool filledColumns_ = false;
};

}  // namespace kobrana::ui
