#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "listing/command/line_source.h"
#include "listing/command/listing_window.h"

namespace kobrana::form {

/// What a run lists, read from the window as it starts. Text is UTF-8; the directory is in the
/// file system's own bytes.
struct RunInputs {
    std::string directory;
    std::string mask;
    bool includeSubdirectories = false;
    bool numberLines = false;
    bool relativePaths = false;
};

/// Where a run's results go, on the window's thread: the three columns and the status bar.
class RunColumns {
  public:
    virtual ~RunColumns() = default;
    virtual void clearColumn(Column column) = 0;
    /// Shows `lines` in the column, after what it already shows.
    virtual void fillColumn(Column column, std::shared_ptr<const LineSource> lines) = 0;
    virtual void setStatusText(StatusPanel panel, std::string_view text) = 0;
    /// The same for a text that may be too long for the panel: it is elided to the panel's width.
    virtual void setElidedStatusText(StatusPanel panel, std::string_view text) = 0;
};

/// One run of the Generate command on a thread of its own, so that the window's thread keeps
/// handling all its events (repaints, a screen reader's questions, a stop) rather than now and
/// then between steps of the scan. What the command writes to the columns and the status bar
/// waits in the session, in order, until the window's thread takes it. While the scan goes on,
/// the listing's beginning reaches the columns as it grows: the first lines at once, then every
/// kBeginningInterval; the run's last lines then take its place. Panel 1 names the directory the
/// beginning has waited on for more than a second.
class RunSession {
  public:
    /// Starts the run. `reported` is called on the run's thread when something waits to be taken
    /// and nothing did before, and once more when the run has ended; it only asks the window's
    /// thread to call deliver() soon.
    RunSession(RunInputs inputs, std::function<void()> reported);
    /// Stops the run and waits for its thread, which a stopped scan ends at once.
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    void requestStop() { stop_.request_stop(); }
    bool ended() const { return ended_.load(std::memory_order_acquire); }
    /// Waits at most `timeout` for the run to end; whether it has.
    bool waitForEnd(std::chrono::milliseconds timeout);
    /// The running count: files found so far.
    std::size_t filesFound() const { return filesFound_.load(std::memory_order_relaxed); }
    /// On the window's thread: hands `columns` what the run wrote since the last call, in order.
    void deliver(RunColumns& columns);
    /// Whether the run filled the columns with a listing, even of no files.
    bool filledColumns() const { return filledColumns_.load(std::memory_order_acquire); }

  private:
    class CommandWindow;
    struct Report {
        enum class Kind { Clear, Fill, Status, ReadingDirectory } kind;
        Column column = Column::NameColumn;
        StatusPanel panel = StatusPanel::FileNames;
        std::shared_ptr<const LineSource> lines;
        std::string text;
    };
    void post(Report report);
    void run(RunInputs inputs);

    std::function<void()> reported_;
    std::stop_source stop_;
    std::atomic<std::size_t> filesFound_ = 0;
    std::atomic<bool> filledColumns_ = false;
    std::atomic<bool> ended_ = false;
    std::mutex mutex_;
    std::condition_variable endedChanged_;
    std::vector<Report> reports_;
    std::thread thread_;
};

}  // namespace kobrana::form
