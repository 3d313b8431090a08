#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "directory_search.h"

namespace kobrana {

/// A set of items told apart by the directory identity `identityOf` gives for each: an
/// open-addressing table with one byte of each key's hash beside its item, so that a look-up
/// looks closer only at items of its own identity. A tree can hold about one directory a file,
/// and this costs a fraction of a node-based set's entry per directory.
template <typename Item, DirectoryIdentity (*identityOf)(const Item&)>
class IdentityTable {
  public:
    /// Keeps `item` unless an item of its identity is kept already. Returns the item kept for
    /// the identity, and whether that is `item`, as std::unordered_set::insert does.
    std::pair<const Item*, bool> insert(const Item& item);
    bool contains(const DirectoryIdentity& identity) const { return find(identity) != kNone; }
    /// Forgets the item of `identity`, if one is kept.
    void erase(const DirectoryIdentity& identity);

  private:
    static constexpr std::size_t kNone = SIZE_MAX;
    static constexpr unsigned kFirstBits = 6;

    struct Home {
        std::size_t index;
        std::uint8_t tag;  // never zero, which marks a free slot
    };

    Home home(const DirectoryIdentity& identity) const;
    std::size_t find(const DirectoryIdentity& identity) const;
    void grow();
    std::size_t next(std::size_t index) const { return (index + 1) & (items_.size() - 1); }

    std::vector<std::uint8_t> tags_;
    std::vector<Item> items_;
    std::size_t count_ = 0;
    unsigned bits_ = 0;
};

// The top bits of the mixed hash pick the slot, and the seven below them make the tag, so that
// keys sharing a run of slots seldom share a tag.
template <typename Item, DirectoryIdentity (*identityOf)(const Item&)>
auto IdentityTable<Item, identityOf>::home(const DirectoryIdentity& identity) const -> Home {
    const std::uint64_t mixed = DirectoryIdentityHash()(identity) * 0x9e3779b97f4a7c15ULL;
    return {static_cast<std::size_t>(mixed >> (64 - bits_)),
            static_cast<std::uint8_t>(0x80 | ((mixed >> (57 - bits_)) & 0x7F))};
}

template <typename Item, DirectoryIdentity (*identityOf)(const Item&)>
std::size_t IdentityTable<Item, identityOf>::find(const DirectoryIdentity& identity) const {
    if (count_ == 0) return kNone;
    const Home start = home(identity);
    for (std::size_t index = start.index; tags_[index] != 0; index = next(index)) {
        if (tags_[index] == start.tag && identityOf(items_[index]) == identity) return index;
    }
    return kNone;
}

template <typename Item, DirectoryIdentity (*identityOf)(const Item&)>
std::pair<const Item*, bool> IdentityTable<Item, identityOf>::insert(const Item& item) {
    // Grown at three quarters full, so that a run of taken slots stays short.
    if ((count_ + 1) * 4 > items_.size() * 3) grow();
    const DirectoryIdentity identity = identityOf(item);
    const Home start = home(identity);
    std::size_t index = start.index;
    for (; tags_[index] != 0; index = next(index)) {
        if (tags_[index] == start.tag && identityOf(items_[index]) == identity) {
            return {&items_[index], false};
        }
    }
    tags_[index] = start.tag;
    items_[index] = item;
    ++count_;
    return {&items_[index], true};
}

// The items after the freed slot move back into it when their own slot lies at or before it, so
// that every run of taken slots still holds all the items that hash into it.
template <typename Item, DirectoryIdentity (*identityOf)(const Item&)>
void IdentityTable<Item, identityOf>::erase(const DirectoryIdentity& identity) {
    std::size_t freed = find(identity);
    if (freed == kNone) return;
    for (std::size_t at = next(freed); tags_[at] != 0; at = next(at)) {
        const std::size_t own = home(identityOf(items_[at])).index;
        const bool ownIsAfterFreed =
            freed < at ? freed < own && own <= at : freed < own || own <= at;
        if (ownIsAfterFreed) continue;
        tags_[freed] = tags_[at];
        items_[freed] = items_[at];
        freed = at;
    }
    tags_[freed] = 0;
    --count_;
}

template <typename Item, DirectoryIdentity (*identityOf)(const Item&)>
void IdentityTable<Item, identityOf>::grow() {
    const unsigned bits = bits_ == 0 ? kFirstBits : bits_ + 1;
    std::vector<std::uint8_t> tags(std::size_t{1} << bits);
    std::vector<Item> items(std::size_t{1} << bits);
    tags.swap(tags_);
    items.swap(items_);
    bits_ = bits;
    for (std::size_t from = 0; from < items.size(); ++from) {
        if (tags[from] == 0) continue;
        const Home moved = home(identityOf(items[from]));
        std::size_t index = moved.index;
        while (tags_[index] != 0) index = next(index);
        tags_[index] = moved.tag;
        items_[index] = items[from];
    }
}

/// Identities, each kept once.
inline DirectoryIdentity ItsOwnIdentity(const DirectoryIdentity& identity) { return identity; }
using IdentitySet = IdentityTable<DirectoryIdentity, ItsOwnIdentity>;

}  // namespace kobrana
