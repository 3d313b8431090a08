#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "listing/walk/directory_node.h"

namespace kobrana {

/// Nodes told apart by their directory identity, each identity kept once: an open-addressing
/// table of node pointers with one byte of each identity's hash beside them, so that a look-up
/// reads only the nodes of its own identity. A tree can hold about one directory a file, and a
/// pointer and a byte cost a fraction of a node-based set's entry.
class IdentityTable {
  public:
    /// Keeps `node` unless a node of its identity is kept already. Returns the node kept for the
    /// identity, and whether that is `node`, as std::unordered_set::insert does.
    std::pair<const DirectoryNode*, bool> insert(const DirectoryNode& node);
    bool contains(const DirectoryIdentity& identity) const { return find(identity) != nullptr; }
    /// The node kept for `identity`, or null.
    const DirectoryNode* find(const DirectoryIdentity& identity) const {
        const std::size_t slot = slotOf(identity);
        return slot == kNone ? nullptr : nodes_[slot];
    }
    /// Forgets the node of `identity`, if one is kept.
    void erase(const DirectoryIdentity& identity);

  private:
    static constexpr std::size_t kNone = SIZE_MAX;

    struct Home {
        std::size_t index;
        std::uint8_t tag;  // never zero, which marks a free slot
    };

    Home home(const DirectoryIdentity& identity) const;
    std::size_t slotOf(const DirectoryIdentity& identity) const;
    void grow();
    std::size_t next(std::size_t index) const { return (index + 1) & (nodes_.size() - 1); }

    std::vector<std::uint8_t> tags_;
    std::vector<const DirectoryNode*> nodes_;
    std::size_t count_ = 0;
    unsigned bits_ = 0;
};

}  // namespace kobrana
