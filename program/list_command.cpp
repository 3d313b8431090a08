/*
 * Runs a listing with no window on screen. GenerateListing reads its inputs from a WritingWindow
 * and shows it the lines found so far; the window cuts those of the chosen column into pieces and
 * hands them to BackgroundWrites. An interrupt and a failed write end in the same stop source,
 * whose token the listing gets from stopToken(). RunListCommand finishes the writing before it
 * picks the exit status, because the last piece's fate is known only then.
 */
#include "program/list_command.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>

#include "listing/command/generate_command.h"
#include "listing/command/line_source.h"
#include "listing/text/text_rules.h"
#include "program/background_writes.h"

namespace kobrana::program {
namespace {

// Lines made and written together: few writes, and little held at once.
constexpr std::size_t kLinesPerWrite = 8192;

// The window GenerateListing fills, as the command line set its inputs: it writes the chosen
// column's new lines each time the listing's beginning grows, and the rest at the end.
class WritingWindow final : public ListingWindow {
  public:
    // Keeps references to directory, request and output, so they must outlive the window.
    WritingWindow(const std::string& directory, const ListRequest& request, ListOutput& output,
                  std::stop_token interrupt)
        : directory_(directory),
          request_(request),
          output_(output),
          writes_(output),
          interrupt_(std::move(interrupt)),
          forwardInterrupt_(interrupt_, RequestStop{stop_}) {}

    std::string selectedDir() const override { return directory_; }
    std::string maskText() const override { return request_.mask; }
    bool includeSubdirectories() const override { return request_.subdirectories; }
    bool numberLines() const override { return request_.numbered; }
    bool relativePaths() const override { return request_.relative; }
    bool nulEndedLines() const override { return request_.nulEnded; }

    void clearColumn(Column) override {}
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        // Counted for each column filled, printed or not, since countLines answers for any column.
        listed_ = lines->lineCount();
        if (column == request_.column) writeUpTo(*lines);
    }
    std::size_t countLines(Column) override { return listed_; }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        // This text becomes the reason on standard error.
        if (panel == StatusPanel::FileNames) status_ = text;
    }
    void processPendingMessages() override {}
    // A reader that went away while no line was due is noticed all the same.
    void showScanProgress(std::size_t) override {
        if (!failure_ && !output_.stillRead()) endWriting(ListOutput::Written::ReaderGone);
    }
    void showListedBeginning(Column column, std::shared_ptr<const LineSource> lines) override {
        if (column == request_.column) writeUpTo(*lines);
    }
    std::stop_token stopToken() const override { return stop_.get_token(); }

    /// Ends the writing, and says what stopped it, if anything did.
    std::optional<ListOutput::Written> finishWriting() {
        // finish() runs even when failure_ is set, so the writer has ended on return; the earlier
        // failure is then kept.
        if (const ListOutput::Written last = writes_.finish();
            !failure_ && last != ListOutput::Written::All) {
            failure_ = last;
        }
        return failure_;
    }
    bool interrupted() const { return interrupt_.stop_requested(); }
    const std::string& status() const { return status_; }

  private:
    // A copied stop_source shares its state, so this one stops the same token.
    struct RequestStop {
        std::stop_source stop;
        void operator()() { stop.request_stop(); }
    };

    // The lines are made here while the last piece is written.
    void writeUpTo(const LineSource& lines) {
        // written_ carries over between calls, so a line goes out once. With 20000 lines from the
        // start the pieces are 0 to 8192, 8192 to 16384 and 16384 to 20000.
        while (!failure_ && written_ < lines.lineCount()) {
            const std::size_t end = std::min(lines.lineCount(), written_ + kLinesPerWrite);
            lines.appendLines(written_, end, bytes_);
            // Clears bytes_ for the next round, and its result speaks of earlier pieces, not this
            // one.
            const ListOutput::Written result = writes_.write(bytes_);
            if (result != ListOutput::Written::All) return endWriting(result);
            written_ = end;
        }
    }
    void endWriting(ListOutput::Written why) {
        failure_ = why;
        stop_.request_stop();
    }

    const std::string& directory_;
    const ListRequest& request_;
    ListOutput& output_;
    BackgroundWrites writes_;
    std::string bytes_;
    const std::stop_token interrupt_;
    std::stop_source stop_;
    // Declared after interrupt_ and stop_, which it uses: an interrupt already asked for runs the
    // callback during construction.
    const std::stop_callback<RequestStop> forwardInterrupt_;
    std::size_t written_ = 0;
    std::size_t listed_ = 0;
    std::optional<ListOutput::Written> failure_;
    std::string status_;
};

}  // namespace

int RunListCommand(const std::string& directory, const ListRequest& request, ListOutput& output,
                   std::stop_token stop) {
    WritingWindow window(directory, request, output, std::move(stop));
    const ScanOutcome outcome = GenerateListing(window);
    const std::optional<ListOutput::Written> writeFailure = window.finishWriting();
    const auto fail = [&output](std::string_view reason, int status) {
        output.writeError("kobrana: " + std::string(reason) + "\n");
        return status;
    };
    // Write failures go before the outcome: endWriting stops the scan, which could otherwise be
    // reported as an interrupt.
    if (writeFailure == ListOutput::Written::Failed) {
        return fail("列表没有写完：无法写入标准输出", kIncomplete);
    }
    if (writeFailure == ListOutput::Written::ReaderGone) return kListed;
    switch (outcome) {
        case ScanOutcome::Listed:
            return kListed;
        case ScanOutcome::NotOpened:
            return fail(directory + ": " + window.status(), kNotOpened);
        case ScanOutcome::Stopped:
            return fail(window.status(), kInterrupted);
        case ScanOutcome::Incomplete:
        case ScanOutcome::OutOfMemory:
            return fail(window.status(), kIncomplete);
    }
    // Reached only by a value outside the cases above.
    return kListed;
}

}  // namespace kobrana::program
