#pragma once

#include <stop_token>
#include <string>

#include "listing/walk/file_list.h"
#include "listing/walk/scan_outcome.h"

namespace kobrana {

/// Appends the files directly in `directory` whose names match `mask`, sorted by name.
/// Subdirectories are neither listed nor entered. A directory that cannot be read adds nothing.
/// `stop` is checked at least once per directory and every few thousand entries.
ScanOutcome ScanDirectory(const std::string& directory, FileList& list, const std::string& mask,
                          const ScanProgress& progress = {}, std::stop_token stop = {},
                          const AwaitedDirectoryReport& awaited = {});

/// Appends the matching files of `directory` and of every directory below it, depth first in
/// pre-order: a subdirectory's files stand where its entry sorts among its siblings. Every real
/// subdirectory is entered whatever the mask; the mask filters files at every level. A directory
/// reached through a link is entered only at the first place in that order where a link leads to
/// it, and one already on the current descent never, so every tree ends. Pseudo file systems
/// (proc, sysfs and the like) met on the way are listed as nothing. Directories are read on
/// several threads; `progress` is still called only on the calling thread, at least every 50 ms,
/// and `stop` ends the scan promptly, leaving the listing's complete beginning in `list`;
/// `awaited` names a directory the beginning waits long on (see AwaitedDirectoryReport).
ScanOutcome ScanDirectoryTree(const std::string& directory, FileList& list, const std::string& mask,
                              const ScanProgress& progress = {}, std::stop_token stop = {},
                              const AwaitedDirectoryReport& awaited = {});

}  // namespace kobrana
