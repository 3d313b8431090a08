#include "listing/walk/identity_table.h"

namespace kobrana {
namespace {

constexpr unsigned kFirstBits = 6;

}  // namespace

// The top bits of the mixed hash pick the slot, and the seven below them make the tag, so that
// identities sharing a run of slots seldom share a tag.
IdentityTable::Home IdentityTable::home(const DirectoryIdentity& identity) const {
    const std::uint64_t mixed = DirectoryIdentityHash()(identity) * 0x9e3779b97f4a7c15ULL;
    return {static_cast<std::size_t>(mixed >> (64 - bits_)),
            static_cast<std::uint8_t>(0x80 | ((mixed >> (57 - bits_)) & 0x7F))};
}

std::size_t IdentityTable::slotOf(const DirectoryIdentity& identity) const {
    if (count_ == 0) return kNone;
    const Home start = home(identity);
    for (std::size_t index = start.index; tags_[index] != 0; index = next(index)) {
        if (tags_[index] == start.tag && nodes_[index]->identity == identity) return index;
    }
    return kNone;
}

std::pair<const DirectoryNode*, bool> IdentityTable::insert(const DirectoryNode& node) {
    // Grown at three quarters full, so that a run of taken slots stays short.
    if ((count_ + 1) * 4 > nodes_.size() * 3) grow();
    const Home start = home(node.identity);
    std::size_t index = start.index;
    for (; tags_[index] != 0; index = next(index)) {
        if (tags_[index] == start.tag && nodes_[index]->identity == node.identity) {
            return {nodes_[index], false};
        }
    }
    tags_[index] = start.tag;
    nodes_[index] = &node;
    ++count_;
    return {&node, true};
}

// The nodes after the freed slot move back into it when their own slot lies at or before it, so
// that every run of taken slots still holds all the nodes that hash into it.
void IdentityTable::erase(const DirectoryIdentity& identity) {
    std::size_t freed = slotOf(identity);
    if (freed == kNone) return;
    for (std::size_t at = next(freed); tags_[at] != 0; at = next(at)) {
        const std::size_t own = home(nodes_[at]->identity).index;
        const bool ownIsAfterFreed =
            freed < at ? freed < own && own <= at : freed < own || own <= at;
        if (ownIsAfterFreed) continue;
        tags_[freed] = tags_[at];
        nodes_[freed] = nodes_[at];
        freed = at;
    }
    tags_[freed] = 0;
    --count_;
}

void IdentityTable::grow() {
    const unsigned bits = bits_ == 0 ? kFirstBits : bits_ + 1;
    std::vector<std::uint8_t> tags(std::size_t{1} << bits);
    std::vector<const DirectoryNode*> nodes(std::size_t{1} << bits);
    tags.swap(tags_);
    nodes.swap(nodes_);
    bits_ = bits;
    for (std::size_t from = 0; from < nodes.size(); ++from) {
        if (tags[from] == 0) continue;
        const Home moved = home(nodes[from]->identity);
        std::size_t index = moved.index;
        while (tags_[index] != 0) index = next(index);
        tags_[index] = moved.tag;
        nodes_[index] = nodes[from];
    }
}

}  // namespace kobrana
