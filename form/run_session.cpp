/*
 * Runs the listing command on a thread of its own and carries its output back to the window's
 * thread through a queue of reports under one mutex. The constructor starts the thread, which
 * hands GenerateListing() a CommandWindow; what the command writes there goes through post() into
 * the queue, and the window's thread takes it out with deliver(). The file count and the two flags
 * are atomics, read without the lock. At the end the run sets ended_, wakes waitForEnd() and calls
 * reported_ once more; the destructor asks for a stop and joins.
 */
#include "form/run_session.h"

#include <array>
#include <string>
#include <utility>

#include "form/run_policy.h"
#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"

namespace kobrana::form {
namespace {

// Lines [first, last) of another source, read where they lie: the growing listing keeps its
// beginning in place while the scan appends to it, so the window's thread reads it directly.
class LineSlice final : public LineSource {
  public:
    LineSlice(std::shared_ptr<const LineSource> lines, std::size_t first, std::size_t last)
        : lines_(std::move(lines)), first_(first), count_(last - first) {}
    std::size_t lineCount() const override { return count_; }
    void appendLine(std::size_t index, std::string& out) const override {
        lines_->appendLine(first_ + index, out);
    }
    void appendLines(std::size_t first, std::size_t last, std::string& out) const override {
        lines_->appendLines(first_ + first, first_ + last, out);
    }

  private:
    std::shared_ptr<const LineSource> lines_;
    std::size_t first_;
    std::size_t count_;
};

}  // namespace

// The window as the command sees it on the run's thread: the inputs as they were when the run
// started, and columns that pass on what is written to them.
class RunSession::CommandWindow final : public ListingWindow {
  public:
    CommandWindow(RunSession& session, RunInputs inputs)
        : session_(session), inputs_(std::move(inputs)) {}

    std::string selectedDir() const override { return inputs_.directory; }
    std::string maskText() const override { return inputs_.mask; }
    bool includeSubdirectories() const override { return inputs_.includeSubdirectories; }
    bool numberLines() const override { return inputs_.numberLines; }
    bool relativePaths() const override { return inputs_.relativePaths; }

    void clearColumn(Column column) override {
        // Both counts go back to 0, so that lines filled in later are counted afresh and a
        // beginning would be shown from its first line again.
        lineCounts_[Index(column)] = 0;
        shownBeginning_[Index(column)] = 0;
        session_.post(Report{Report::Kind::Clear, column, {}, {}, {}});
    }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        // The run's lines take the place of the beginning shown so far.
        if (shownBeginning_[Index(column)] != 0) clearColumn(column);
        // Read before `lines` is moved into the report. The beginning's slices are not counted, so
        // countLines() gives the lines of fillColumn() alone.
        lineCounts_[Index(column)] += lines->lineCount();
        session_.filledColumns_.store(true, std::memory_order_release);
        session_.post(Report{Report::Kind::Fill, column, {}, std::move(lines), {}});
    }
    std::size_t countLines(Column column) override { return lineCounts_[Index(column)]; }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        session_.post(Report{Report::Kind::Status, {}, panel, {}, std::string(text)});
    }
    void postReadingDirectory(StatusPanel panel, std::string_view text) {
        session_.post(Report{Report::Kind::ReadingDirectory, {}, panel, {}, std::string(text)});
    }
    void processPendingMessages() override {}
    void showListedBeginning(Column column, std::shared_ptr<const LineSource> lines) override {
        const auto now = std::chrono::steady_clock::now();
        // The three columns are given one after the other: they take the same lines.
        if (column == Column::NameColumn) {
            // The first column decides for all three, or they could show different lengths. Lines
            // shown at 0 ms hold back a call at 60 ms; one at 100 ms goes through.
            showNow_ = shownBeginning_[0] == 0 || now - lastShown_ >= kBeginningInterval;
            if (showNow_) lastShown_ = now;
        }
        std::size_t& shown = shownBeginning_[Index(column)];
        // Read before `lines` is moved into the slice, whose end it fixes: lines the scan appends
        // later wait for another call.
        const std::size_t upTo = lines->lineCount();
        if (!showNow_ || upTo <= shown) return;
        auto added = std::make_shared<const LineSlice>(std::move(lines), shown, upTo);
        shown = upTo;
        session_.post(Report{Report::Kind::Fill, column, {}, std::move(added), {}});
    }
    void showAwaitedDirectory(std::string_view directory) override {
        postReadingDirectory(StatusPanel::FilePaths,
                             directory.empty() ? std::string() : ReadingDirectoryText(directory));
    }
    void showScanProgress(std::size_t filesFound) override {
        session_.filesFound_.store(filesFound, std::memory_order_relaxed);
    }
    std::stop_token stopToken() const override { return session_.stop_.get_token(); }

  private:
    static std::size_t Index(Column column) { return static_cast<std::size_t>(column); }

    RunSession& session_;
    RunInputs inputs_;
    std::array<std::size_t, 3> lineCounts_{};
    std::array<std::size_t, 3> shownBeginning_{};
    std::chrono::steady_clock::time_point lastShown_{};
    bool showNow_ = false;
};

// thread_ is the last member declared, so the mutex, the queue and the flags exist before the
// run's thread starts to use them.
RunSession::RunSession(RunInputs inputs, std::function<void()> reported)
    : reported_(std::move(reported)),
      thread_([this, inputs = std::move(inputs)]() mutable { run(std::move(inputs)); }) {}

RunSession::~RunSession() {
    requestStop();
    thread_.join();
}

void RunSession::run(RunInputs inputs) {
    CommandWindow window(*this, std::move(inputs));
    GenerateListing(window);
    {
        // Setting the flag under the mutex keeps waitForEnd() from missing the wake-up between its
        // check and its sleep.
        std::lock_guard lock(mutex_);
        ended_.store(true, std::memory_order_release);
    }
    endedChanged_.notify_all();
    reported_();
}

void RunSession::post(Report report) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // A report wakes the window's thread only when it finds the queue empty; those after it go
        // with the same deliver(). The call comes after the lock is released, so that thread can
        // take the mutex at once.
        first = reports_.empty();
        reports_.push_back(std::move(report));
    }
    if (first) reported_();
}

bool RunSession::waitForEnd(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return endedChanged_.wait_for(lock, timeout, [this] { return ended(); });
}

void RunSession::deliver(RunColumns& columns) {
    std::vector<Report> reports;
    {
        std::lock_guard lock(mutex_);
        // The swap keeps the lock short and leaves the queue empty, so a report posted while the
        // columns are being filled asks for a new deliver().
        reports.swap(reports_);
    }
    for (Report& report : reports) {
        switch (report.kind) {
            case Report::Kind::Clear:
                columns.clearColumn(report.column);
                break;
            case Report::Kind::Fill:
                columns.fillColumn(report.column, std::move(report.lines));
                break;
            case Report::Kind::ReadingDirectory:
                columns.setElidedStatusText(report.panel, report.text);
                break;
            case Report::Kind::Status:
                columns.setStatusText(report.panel, report.text);
                break;
        }
    }
}

}  // namespace kobrana::form
