#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "file_list.h"

namespace kobrana {

/// Called now and then during a scan (after each directory and every few thousand entries read,
/// never per entry) with the number of files found so far; lets a window show a running count.
using ScanProgress = std::function<void(std::size_t filesFound)>;

/// Appends the files directly in `directory` whose names match `mask`, sorted by name.
/// Subdirectories are neither listed nor entered. A directory that cannot be read adds nothing.
void ScanDirectory(const std::string& directory, FileList& list, const std::string& mask,
                   const ScanProgress& progress = {});

/// Appends the matching files of `directory` and of every directory below it, depth first in
/// pre-order: a subdirectory's files stand where its entry sorts among its siblings. Every
/// subdirectory is entered whatever the mask; the mask filters files at every level. A directory
/// already on the current descent (a link loop) is not entered again.
void ScanDirectoryTree(const std::string& directory, FileList& list, const std::string& mask,
                       const ScanProgress& progress = {});

}  // namespace kobrana
