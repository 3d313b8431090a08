#include "listing/walk/directory_walk.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/text/listing_base.h"
#include "listing/text/path_syntax.h"
#include "listing/walk/directory_search.h"
#include "listing/walk/listing_order.h"
#include "listing/walk/processor_count.h"
#include "listing/walk/tree_reading.h"

namespace kobrana {
namespace {

constexpr std::size_t kMaxWalkThreads = 16;
// Below the 50 ms a window needs to show a count that moves ten times a second.
constexpr std::chrono::milliseconds kProgressInterval(40);

// Once the listing's beginning has waited this long on one directory, the window names it.
constexpr std::chrono::seconds kNamedWait(1);

// Reports counts that never go down, however the count is taken, and only when one is due: every
// kProgressInterval, and at once when the first files are listed.
class ProgressReport {
  public:
    ProgressReport(const ScanProgress& progress, std::size_t listedBefore)
        : progress_(progress), reported_(listedBefore), listedBefore_(listedBefore) {}

    void operator()(std::size_t filesFound) {
        reported_ = std::max(reported_, filesFound);
        lastReport_ = std::chrono::steady_clock::now();
        if (progress_) progress_(reported_);
    }
    void ifDue(std::size_t filesFound) {
        const bool firstFiles = reported_ == listedBefore_ && filesFound > reported_;
        if (firstFiles || std::chrono::steady_clock::now() - lastReport_ >= kProgressInterval) {
            (*this)(filesFound);
        }
    }

  private:
    const ScanProgress& progress_;
    std::size_t reported_;
    const std::size_t listedBefore_;
    std::chrono::steady_clock::time_point lastReport_ = std::chrono::steady_clock::now();
};

// The directory of `node` as the columns show it: the chosen directory's base, then the names
// down to it.
std::string ShownDirectoryPath(const DirectoryNode& node, const std::string& chosen) {
    std::vector<std::string_view> names;
    for (const DirectoryNode* at = &node; at->parent != nullptr; at = at->parent) {
        names.push_back(at->shownName());
    }
    std::string path = ListingBase(chosen);
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (name != names.rbegin()) path.push_back(kPathSeparator);
        path.append(*name);
    }
    return path;
}

// Names the directory the listing's beginning waits on, once it has waited kNamedWait, and
// takes the name back when the wait ends, however it ends.
class AwaitedDirectory {
  public:
    AwaitedDirectory(const AwaitedDirectoryReport& report, const DirectoryNode& node,
                     const std::string& chosen)
        : report_(report), node_(node), chosen_(chosen) {}
    ~AwaitedDirectory() {
        if (named_) report_({});
    }
    AwaitedDirectory(const AwaitedDirectory&) = delete;
    AwaitedDirectory& operator=(const AwaitedDirectory&) = delete;

    void stillWaiting() {
        if (named_ || !report_ || std::chrono::steady_clock::now() - since_ < kNamedWait) return;
        named_ = true;
        report_(ShownDirectoryPath(node_, chosen_));
    }

  private:
    const AwaitedDirectoryReport& report_;
    const DirectoryNode& node_;
    const std::string& chosen_;
    const std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    bool named_ = false;
};

}  // namespace

std::size_t DefaultWalkThreads() { return std::min(AvailableProcessors(), kMaxWalkThreads); }

ScanOutcome WalkDirectory(const std::string& directory, FileList& list, const FileMask& mask,
                          WalkDepth depth, const ScanProgress& progress, std::stop_token stop,
                          std::size_t threads, const AwaitedDirectoryReport& awaited) {
    std::optional<OpenDirectory> chosen = OpenDirectory::openPath(directory);
    if (!chosen) return ScanOutcome::NotOpened;
    try {
        // Paths are shown text unless the list keeps raw names: a chosen directory whose name is
        // not UTF-8 shows U+FFFD for its bad bytes, as every name below it does. It is opened by
        // its own bytes all the same.
        const std::string base = ListingBase(directory, list.nameForm());

        const std::size_t listedBefore = list.size();
        ProgressReport report(progress, listedBefore);
        // Once before any reading, so that a window answers at once, even a stop.
        report(listedBefore);
        const bool wholeTree = depth == WalkDepth::WholeTree;
        TreeReading reading(std::move(*chosen), mask, wholeTree, threads, stop, list.nameForm());
        // The listing's beginning is final as soon as its first directories are read, so it is
        // put together while the workers read on, and the running count is its length: it
        // never counts a file the listing will not hold. The list shares the workers' stores, so
        // that the beginning can be shown while they read, and kept when a stop leaves a worker
        // held in a read.
        const std::uint32_t firstStore = list.shareStores(reading.nameStores());
        const auto awaitRead = [&](const DirectoryNode& node) {
            report.ifDue(list.size());
            AwaitedDirectory waiting(awaited, node, directory);
            while (!reading.waitForNode(node, kProgressInterval)) {
                if (stop.stop_requested() || reading.ranOutOfMemory()) return false;
                report(list.size());
                waiting.stillWaiting();
            }
            return true;
        };
        const bool complete = AppendInListingOrder(
            reading.root(), base, list, firstStore,
            [&] {
                report.ifDue(list.size());
                return !stop.stop_requested();
            },
            awaitRead);
        if (!complete) reading.stop();
        // A worker held in a read is left to end on its own.
        if (!reading.finish()) return ScanOutcome::Stopped;
        if (reading.ranOutOfMemory()) return ScanOutcome::OutOfMemory;
        if (!complete || stop.stop_requested()) return ScanOutcome::Stopped;
        report(list.size());
        return reading.missedDirectories() ? ScanOutcome::Incomplete : ScanOutcome::Listed;
    } catch (const std::bad_alloc&) {
        return ScanOutcome::OutOfMemory;
    }
}

}  // namespace kobrana
