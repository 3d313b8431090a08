#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "directory_node.h"

namespace kobrana {

/// The first node kept for each directory identity. An open-addressing table of node pointers,
/// keyed by the identity each node holds, with one byte of the key's hash beside each pointer,
/// so that a look-up reads only nodes of its own identity. A tree can hold about one directory
/// a file, and a table of pointers costs a fraction of a map's node per directory.
class IdentityTable {
  public:
    /// The node kept for `node.identity`; when there is none, `node` is kept and returned.
    DirectoryNode& keepFirst(DirectoryNode& node);

  private:
    struct Slot {
        std::size_t index;
        std::uint8_t tag;
    };

    Slot home(const DirectoryIdentity& identity) const;
    void grow();

    // A tag is never zero, which marks a free slot.
    std::vector<std::uint8_t> tags_;
    std::vector<DirectoryNode*> nodes_;
    std::size_t count_ = 0;
    unsigned bits_ = 0;
};

}  // namespace kobrana
