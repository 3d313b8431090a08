#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "bench/bench_support.h"
#include "listing/command/listing_window.h"

namespace kobrana::bench {

/// The core's side of the Generate command: a window that keeps each column's line source, as the
/// real window does, and the status texts, and notes when the scan was over.
class CollectingWindow final : public ListingWindow {
  public:
    explicit CollectingWindow(std::string directory, std::string mask = "*.*")
        : directory_(std::move(directory)), mask_(std::move(mask)) {}

    std::string selectedDir() const override { return directory_; }
    std::string maskText() const override { return mask_; }
    bool includeSubdirectories() const override { return true; }
    bool numberLines() const override { return false; }

    void clearColumn(Column column) override { source(column).reset(); }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        source(column) = std::move(lines);
    }
    std::size_t countLines(Column column) override { return lineCount(column); }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        status_[static_cast<std::size_t>(panel)] = text;
    }
    // The command handles messages once, between the scan and the fill: the time to split them.
    void processPendingMessages() override { messagesHandledAt_ = Clock::now(); }

    /// The source a column was filled with; only after a fill.
    const LineSource& lines(Column column) const {
        return *columns_[static_cast<std::size_t>(column)];
    }
    std::size_t lineCount(Column column) const {
        const auto& lines = columns_[static_cast<std::size_t>(column)];
        return lines ? lines->lineCount() : 0;
    }
    const std::string& status(StatusPanel panel) const {
        return status_[static_cast<std::size_t>(panel)];
    }
    Clock::time_point messagesHandledAt() const { return messagesHandledAt_; }

  private:
    std::shared_ptr<const LineSource>& source(Column column) {
        return columns_[static_cast<std::size_t>(column)];
    }

    std::string directory_;
    std::string mask_;
    std::array<std::shared_ptr<const LineSource>, 3> columns_;
    std::array<std::string, 2> status_;
    Clock::time_point messagesHandledAt_;
};

}  // namespace kobrana::bench
