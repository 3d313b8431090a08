#include "listing/walk/directory_walk.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>
#include <utility>

#include "listing/text/listing_base.h"
#include "listing/walk/directory_search.h"
#include "listing/walk/listing_order.h"
#include "listing/walk/processor_count.h"
#include "listing/walk/tree_reading.h"

namespace kobrana {
namespace {

constexpr std::size_t kMaxWalkThreads = 16;
// Below the 50 ms a window needs to show a count that moves ten times a second.
constexpr std::chrono::milliseconds kProgressInterval(40);

// Reports counts that never go down, however the count is taken, and only when one is due.
class ProgressReport {
  public:
    explicit ProgressReport(const ScanProgress& progress) : progress_(progress) {}

    void operator()(std::size_t filesFound) {
        reported_ = std::max(reported_, filesFound);
        lastReport_ = std::chrono::steady_clock::now();
        if (progress_) progress_(reported_);
    }
    void ifDue(std::size_t filesFound) {
        if (std::chrono::steady_clock::now() - lastReport_ >= kProgressInterval) {
            (*this)(filesFound);
        }
    }

  private:
    const ScanProgress& progress_;
    std::size_t reported_ = 0;
    std::chrono::steady_clock::time_point lastReport_ = std::chrono::steady_clock::now();
};

}  // namespace

std::size_t DefaultWalkThreads() { return std::min(AvailableProcessors(), kMaxWalkThreads); }

ScanOutcome WalkDirectory(const std::string& directory, FileList& list, const FileMask& mask,
                          WalkDepth depth, const ScanProgress& progress, std::stop_token stop,
                          std::size_t threads) {
    std::optional<OpenDirectory> chosen = OpenDirectory::openPath(directory);
    if (!chosen) return ScanOutcome::NotOpened;
    try {
        // Paths are shown text: a chosen directory whose name is not UTF-8 shows U+FFFD for its
        // bad bytes, as every name below it does. It is opened by its own bytes all the same.
        const std::string base = ListingBase(directory);

        const std::size_t listedBefore = list.size();
        ProgressReport report(progress);
        // Once before any reading, so that a window answers at once, even a stop.
        report(listedBefore);
        const bool wholeTree = depth == WalkDepth::WholeTree;
        TreeReading reading(std::move(*chosen), mask, wholeTree, threads, stop);
        // The listing's beginning is final as soon as its first directories are read, so it is
        // put together while the workers read on, and the running count is its length: it
        // never counts a file the listing will not hold.
        const auto awaitRead = [&](const DirectoryNode& node) {
            while (!reading.waitForNode(node, kProgressInterval)) {
                if (stop.stop_requested() || reading.ranOutOfMemory()) return false;
                report(list.size());
            }
            return true;
        };
        const bool complete = AppendInListingOrder(
            reading.root(), base, list,
            [&] {
                report.ifDue(list.size());
                return !stop.stop_requested();
            },
            awaitRead);
        if (!complete) reading.stop();
        if (!reading.finish()) {
            // A worker held in a read may still write to the stores the new paths name.
            list.truncate(listedBefore);
            return ScanOutcome::Stopped;
        }
        list.adoptStores(reading.nameStores(), listedBefore, std::move(reading.nameSpans()));
        if (reading.ranOutOfMemory()) return ScanOutcome::OutOfMemory;
        if (!complete || stop.stop_requested()) return ScanOutcome::Stopped;
        report(list.size());
        return reading.missedDirectories() ? ScanOutcome::Incomplete : ScanOutcome::Listed;
    } catch (const std::bad_alloc&) {
        return ScanOutcome::OutOfMemory;
    }
}

}  // namespace kobrana
