#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kobrana::testing {

/// A tree served over FUSE by fuse_tree.py, for what a disk file system will not show on demand:
/// directories that share an inode, directory reads that hang. Unmounts itself when it goes.
class FuseTree {
  public:
    /// Mounts `entries` (as fuse_tree.py takes them) on a fresh directory below `parent`.
    FuseTree(const std::string& parent, const std::vector<std::string>& entries);
    ~FuseTree();
    FuseTree(const FuseTree&) = delete;
    FuseTree& operator=(const FuseTree&) = delete;

    /// Why the tree could not be mounted (no FUSE, no fusepy), or "" once it is.
    const std::string& unavailable() const { return unavailable_; }
    /// The mount point, without a trailing '/'.
    const std::string& root() const { return root_; }

  private:
    std::string root_;
    std::string unavailable_;
    pid_t server_ = -1;
};

}  // namespace kobrana::testing
