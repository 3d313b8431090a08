#include "listing/walk/Unit_Function.h"

#include <new>
#include <optional>

#include "listing/walk/directory_walk.h"

namespace kobrana {
namespace {

// Even the mask's parts take memory; running out of it there ends the scan as it does anywhere.
ScanOutcome Scan(const std::string& directory, FileList& list, const std::string& mask,
                 WalkDepth depth, const ScanProgress& progress, std::stop_token stop,
                 const AwaitedDirectoryReport& awaited) {
    std::optional<FileMask> parsed;
    try {
        parsed.emplace(mask);
    } catch (const std::bad_alloc&) {
        return ScanOutcome::OutOfMemory;
    }
    return WalkDirectory(directory, list, *parsed, depth, progress, std::move(stop),
                         DefaultWalkThreads(), awaited);
}

}  // namespace

ScanOutcome ScanDirectory(const std::string& directory, FileList& list, const std::string& mask,
                          const ScanProgress& progress, std::stop_token stop,
                          const AwaitedDirectoryReport& awaited) {
    return Scan(directory, list, mask, WalkDepth::ThisDirectoryOnly, progress, std::move(stop),
                awaited);
}

ScanOutcome ScanDirectoryTree(const std::string& directory, FileList& list, const std::string& mask,
                              const ScanProgress& progress, std::stop_token stop,
                              const AwaitedDirectoryReport& awaited) {
    return Scan(directory, list, mask, WalkDepth::WholeTree, progress, std::move(stop), awaited);
}

}  // namespace kobrana
