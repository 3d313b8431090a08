#include "identity_table.h"

namespace kobrana {
namespace {

constexpr unsigned kFirstBits = 6;
constexpr std::uint64_t kMixer = 0x9e3779b97f4a7c15ULL;

}  // namespace

// The top bits of the mixed hash pick the slot, and the seven below them make the tag, so that
// keys sharing a run of slots seldom share a tag.
IdentityTable::Slot IdentityTable::home(const DirectoryIdentity& identity) const {
    const std::uint64_t mixed = DirectoryIdentityHash()(identity) * kMixer;
    return {static_cast<std::size_t>(mixed >> (64 - bits_)),
            static_cast<std::uint8_t>(0x80 | ((mixed >> (57 - bits_)) & 0x7F))};
}

DirectoryNode& IdentityTable::keepFirst(DirectoryNode& node) {
    // Grown at three quarters full, so that a run of taken slots stays short.
    if ((count_ + 1) * 4 > nodes_.size() * 3) grow();
    const std::size_t mask = nodes_.size() - 1;
    Slot slot = home(node.identity);
    for (;; slot.index = (slot.index + 1) & mask) {
        if (tags_[slot.index] == 0) break;
        if (tags_[slot.index] == slot.tag && nodes_[slot.index]->identity == node.identity) {
            return *nodes_[slot.index];
        }
    }
    tags_[slot.index] = slot.tag;
    nodes_[slot.index] = &node;
    ++count_;
    return node;
}

void IdentityTable::grow() {
    const unsigned bits = bits_ == 0 ? kFirstBits : bits_ + 1;
    std::vector<std::uint8_t> tags(std::size_t{1} << bits);
    std::vector<DirectoryNode*> nodes(std::size_t{1} << bits);
    std::swap(tags, tags_);
    std::swap(nodes, nodes_);
    bits_ = bits;
    const std::size_t mask = nodes_.size() - 1;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (tags[index] == 0) continue;
        Slot slot = home(nodes[index]->identity);
        while (tags_[slot.index] != 0) slot.index = (slot.index + 1) & mask;
        tags_[slot.index] = slot.tag;
        nodes_[slot.index] = nodes[index];
    }
}

}  // namespace kobrana
