/*
 * Times one Generate command on a window that merely keeps what it is given, then checks the kept
 * columns and status texts against the expected file count.
 */
#include "bench/core_run.h"

#include "bench/bench_support.h"
#include "bench/collecting_window.h"
#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"

namespace kobrana::bench {
namespace {

// A wrong count would make every figure meaningless, so it stops the benchmark.
void CheckListing(const CollectingWindow& window, std::size_t expected) {
    const std::string count = std::to_string(expected);
    for (const Column column : {Column::NameColumn, Column::PathColumn, Column::MapColumn}) {
        // A column that was not filled counts as 0 lines, so it fails here unless no files are
        // expected.
        if (window.lineCount(column) != expected) {
            Fail("a column holds " + std::to_string(window.lineCount(column)) + " lines for " +
                 count + " files");
        }
    }
    if (window.status(StatusPanel::FileNames) != FileNameCountText(expected) ||
        window.status(StatusPanel::FilePaths) != FilePathCountText(expected)) {
        Fail("status texts '" + window.status(StatusPanel::FileNames) + "' and '" +
             window.status(StatusPanel::FilePaths) + "' do not carry the count " + count);
    }
}

}  // namespace

CoreRun RunCore(const std::string& directory, std::size_t expected, const std::string& mask) {
    CollectingWindow window(directory, mask);
    const Clock::time_point start = Clock::now();
    GenerateListing(window);
    // Taken before the check, so that checking does not count towards the figure.
    const double seconds = SecondsSince(start);
    CheckListing(window, expected);
    // The scan's share ends at the last moment the window was asked to handle messages.
    return {seconds, SecondsBetween(start, window.messagesHandledAt())};
}

}  // namespace kobrana::bench
