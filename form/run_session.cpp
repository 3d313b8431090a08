#include "form/run_session.h"

#include <algorithm>
#include <array>
#include <utility>

#include "form/run_policy.h"
#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"

namespace kobrana::form {
namespace {

// Lines copied out of a growing listing, which only the scan's thread may read, for the window's
// thread to show: lines [first, last) of a column.
class CopiedLines final : public LineSource {
  public:
    CopiedLines(const LineSource& lines, std::size_t first, std::size_t last) {
        lines.appendLines(first, last, text_);
        ends_.reserve(last - first);
        for (std::size_t at = text_.find('\n'); at != std::string::npos;
             at = text_.find('\n', at + 1)) {
            ends_.push_back(at);
        }
    }
    std::size_t lineCount() const override { return ends_.size(); }
    void appendLine(std::size_t index, std::string& out) const override {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1] + 1;
        out.append(text_, start, ends_[index] - start);
    }
    void appendLines(std::size_t first, std::size_t last, std::string& out) const override {
        if (first >= last) return;
        const std::size_t start = first == 0 ? 0 : ends_[first - 1] + 1;
        out.append(text_, start, ends_[last - 1] + 1 - start);
    }

  private:
    std::string text_;
    std::vector<std::size_t> ends_;  // of each line, where its '\n' stands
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
        lineCounts_[Index(column)] = 0;
        shownBeginning_[Index(column)] = 0;
        session_.post(Report{Report::Kind::Clear, column, {}, {}, {}});
    }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        // The run's lines take the place of the beginning shown so far.
        if (shownBeginning_[Index(column)] != 0) clearColumn(column);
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
            copyNow_ = shownBeginning_[0] == 0 || now - lastCopy_ >= kBeginningInterval;
            if (copyNow_) lastCopy_ = now;
        }
        std::size_t& shown = shownBeginning_[Index(column)];
        const std::size_t upTo = std::min(lines->lineCount(), kMostLinesDuringRun);
        if (!copyNow_ || upTo <= shown) return;
        auto copied = std::make_shared<const CopiedLines>(*lines, shown, upTo);
        shown = upTo;
        session_.post(Report{Report::Kind::Fill, column, {}, std::move(copied), {}});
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
    std::chrono::steady_clock::time_point lastCopy_{};
    bool copyNow_ = false;
};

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
