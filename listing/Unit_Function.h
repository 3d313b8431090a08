#pragma once

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>

#include "file_list.h"

namespace kobrana {

/// Called now and then during a scan (after each directory and every few thousand entries read,
/// never per entry) with the number of files found so far; lets a window show a running count.
/// Always called on the thread that started the scan.
using ScanProgress = std::function<void(std::size_t filesFound)>;

/// How a scan ended.
enum class ScanOutcome {
    Listed,     ///< every directory that could be read was listed
    Stopped,    ///< a stop was requested; the list holds only part of the files
    NotOpened,  ///< the directory itself could not be opened; the list is unchanged
};

/// Appends the files directly in `directory` whose names match `mask`, sorted by name.
/// Subdirectories are neither listed nor entered. A directory that cannot be read adds nothing.
/// `stop` is checked at least once per directory and every few thousand entries.
ScanOutcome ScanDirectory(const std::string& directory, FileList& list, const std::string& mask,
                          const ScanProgress& progress = {}, std::stop_token stop = {});

/// Appends the matching files of `directory` and of every directory below it, depth first in
/// pre-order: a subdirectory's files stand where its entry sorts among its siblings. Every
/// subdirectory is entered whatever the mask; the mask filters files at every level. A directory
/// already on the current descent (a link loop) is not entered again.
ScanOutcome ScanDirectoryTree(const std::string& directory, FileList& list, const std::string& mask,
                              const ScanProgress& progress = {}, std::stop_token stop = {});

}  // namespace kobrana
