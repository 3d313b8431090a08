#pragma once

#include <cstddef>
#include <stop_token>
#include <string>

#include "listing/mask/file_mask.h"
#include "listing/walk/file_list.h"
#include "listing/walk/scan_outcome.h"

namespace kobrana {

enum class WalkDepth { ThisDirectoryOnly, WholeTree };

/// The threads a tree walk reads with: one per processor the process may use, at most 16.
std::size_t DefaultWalkThreads();

/// Appends the files below `directory` that match `mask` to `list`, each directory's entries in
/// name order, subdirectories (with WholeTree) walked where they sort. Directories are read on
/// `threads` workers (one for ThisDirectoryOnly, which sorts a large directory on `threads`) while
/// the calling thread reports progress at least every 50 ms and watches `stop`; each is opened from
/// the nearest directory above it that is still open, by the names between, so neither depth nor
/// path length limits the walk, and only a few descriptors are open per worker. When stopped,
/// `list` holds the complete beginning of the listing read until then; when a worker is held in a
/// read, the walk returns at once and leaves that worker to end on its own. `awaited` names the
/// directory the listing's beginning waits long on.
ScanOutcome WalkDirectory(const std::string& directory, FileList& list, const FileMask& mask,
                          WalkDepth depth, const ScanProgress& progress, std::stop_token stop,
                          std::size_t threads = DefaultWalkThreads(),
                          const AwaitedDirectoryReport& awaited = {});

}  // namespace kobrana
