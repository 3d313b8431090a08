#pragma once

#include <cstddef>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "listing/command/line_source.h"

namespace kobrana {

/// The three text columns the Generate command fills, in the order it fills them.
enum class Column { NameColumn, PathColumn, MapColumn };

/// The two panels of the status bar.
enum class StatusPanel { FileNames = 0, FilePaths = 1 };

/// The window as the Generate command sees it: its inputs, its three columns and its status bar.
/// Text is UTF-8.
class ListingWindow {
  public:
    virtual ~ListingWindow() = default;

    virtual std::string selectedDir() const = 0;
    virtual std::string maskText() const = 0;
    virtual bool includeSubdirectories() const = 0;
    virtual bool numberLines() const = 0;
    /// Paths shown relative to the chosen directory instead of in full.
    virtual bool relativePaths() const { return false; }
    /// Lines for a reader that takes them ending with NUL (as `xargs -0` does), in the names' own
    /// bytes (NameForm::Raw), rather than as a column shows them.
    virtual bool nulEndedLines() const { return false; }

    virtual void clearColumn(Column column) = 0;
    /// Shows `lines` in the column, after what it already shows, or in place of the beginning
    /// showListedBeginning gave. The source is shared: the column keeps it for as long as it
    /// shows its lines.
    virtual void fillColumn(Column column, std::shared_ptr<const LineSource> lines) = 0;
    /// Number of lines the column shows; 0 when it is empty.
    virtual std::size_t countLines(Column column) = 0;

    virtual void setStatusText(StatusPanel panel, std::string_view text) = 0;
    /// Handles the window's pending messages once, so that cleared columns are repainted.
    virtual void processPendingMessages() = 0;
    /// Called now and then while the scan runs, with the number of files found so far.
    virtual void showScanProgress(std::size_t filesFound) { static_cast<void>(filesFound); }
    /// Called while the scan runs, each time the listing's beginning has grown, for each column
    /// and just before showScanProgress: `lines` are the column's lines of the beginning listed
    /// so far, final (the first lines of the finished run), to show in place of the beginning
    /// given before. Any thread may read them while the scan adds to their list, which leaves
    /// what it listed in place; the run then ends with fillColumn, or clearColumn when it lists
    /// nothing.
    virtual void showListedBeginning(Column column, std::shared_ptr<const LineSource> lines) {
        static_cast<void>(column);
        static_cast<void>(lines);
    }
    /// Called while the scan runs when the listing has waited more than a second for
    /// `directory` to be read (ReadingDirectoryText makes the status text), and again with an
    /// empty `directory` once it moves on.
    virtual void showAwaitedDirectory(std::string_view directory) { static_cast<void>(directory); }
    /// Stops the scan when the user asks for it; a default token never asks.
    virtual std::stop_token stopToken() const { return {}; }
};

}  // namespace kobrana
