#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "listing/listing_window.h"
#include "ui/run_feedback.h"

class TForm1;

namespace kobrana::ui {

class TextColumn;

/// The main window as the Generate command sees it, for the length of one run: its inputs, its
/// three columns and its status bar. The busy state of a long run lasts as long as this object.
class FormListingWindow final : public ListingWindow {
  public:
    explicit FormListingWindow(TForm1& form);

    std::string selectedDir() const override;
    std::string maskText() const override;
    bool includeSubdirectories() const override;
    bool numberLines() const override;

    void clearColumn(Column column) override;
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override;
    std::size_t countLines(Column column) override;

    void setStatusText(StatusPanel panel, std::string_view text) override;
    void processPendingMessages() override;
    void showScanProgress(std::size_t filesFound) override;

  private:
    TextColumn& column(Column column) const;

    TForm1& form_;
    std::array<TextColumn*, 3> columns_;
    RunFeedback feedback_;
};

}  // namespace kobrana::ui
