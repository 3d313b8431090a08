#pragma once

#include <string>

#include "Unit_Function.h"
#include "file_list.h"
#include "file_mask.h"

namespace kobrana {

enum class WalkDepth { ThisDirectoryOnly, WholeTree };

/// Appends the files below `directory` that match `mask` to `list`, each directory's entries in
/// name order, subdirectories (with WholeTree) walked where they sort. The walk keeps its path on
/// the heap and opens each directory relative to its parent, with a bounded number of open
/// descriptors, so neither depth nor path length limits it.
ScanOutcome WalkDirectory(const std::string& directory, FileList& list, const FileMask& mask,
                          WalkDepth depth, const ScanProgress& progress, std::stop_token stop);

}  // namespace kobrana
