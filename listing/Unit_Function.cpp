#include "Unit_Function.h"

#include "directory_walk.h"

namespace kobrana {

void ScanDirectory(const std::string& directory, FileList& list, const std::string& mask,
                   const ScanProgress& progress) {
    WalkDirectory(directory, list, FileMask(mask), WalkDepth::ThisDirectoryOnly, progress);
}

void ScanDirectoryTree(const std::string& directory, FileList& list, const std::string& mask,
                       const ScanProgress& progress) {
    WalkDirectory(directory, list, FileMask(mask), WalkDepth::WholeTree, progress);
}

}  // namespace kobrana
