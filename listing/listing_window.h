#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobrana {

/// The three text columns the Generate command fills, in the order it fills them.
enum class Column { NameColumn, PathColumn, MapColumn };

/// The two panels of the status bar.
enum class StatusPanel { FileNames = 0, FilePaths = 1 };

/// The window as the Generate command sees it: its inputs, its three columns and its status bar.
/// Text is UTF-8. A column may buffer appended lines and show them in one batch, as long as they
/// are shown, in order, by the time that column's lines are counted.
class ListingWindow {
  public:
    virtual ~ListingWindow() = default;

    virtual std::string selectedDir() const = 0;
    virtual std::string maskText() const = 0;
    virtual bool includeSubdirectories() const = 0;
    virtual bool numberLines() const = 0;

    virtual void clearColumn(Column column) = 0;
    /// A hint sent before the fill: about how many bytes of text `column` will receive.
    virtual void reserveColumn(Column column, std::size_t bytes) {
        static_cast<void>(column);
        static_cast<void>(bytes);
    }
    /// Appends one line; `line` holds no line break.
    virtual void appendLine(Column column, std::string_view line) = 0;
    /// Number of lines the column shows; 0 when it is empty.
    virtual std::size_t countLines(Column column) = 0;

    virtual void setStatusText(StatusPanel panel, std::string_view text) = 0;
    /// Handles the window's pending messages once, so that cleared columns are repainted.
    virtual void processPendingMessages() = 0;
    /// Called now and then while the scan runs, with the number of files found so far.
    virtual void showScanProgress(std::size_t filesFound) { static_cast<void>(filesFound); }
};

}  // namespace kobrana
