#include "Unit_Function.h"

#include "directory_walk.h"

namespace kobrana {

ScanOutcome ScanDirectory(const std::string& directory, FileList& list, const std::string& mask,
                          const ScanProgress& progress, std::stop_token stop) {
    return WalkDirectory(directory, list, FileMask(mask), WalkDepth::ThisDirectoryOnly, progress,
                         stop);
}

ScanOutcome ScanDirectoryTree(const std::string& directory, FileList& list, const std::string& mask,
                              const ScanProgress& progress, std::stop_token stop) {
    return WalkDirectory(directory, list, FileMask(mask), WalkDepth::WholeTree, progress, stop);
}

}  // namespace kobrana
