#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "listing/walk/segment_table.h"

namespace kobrana {

/// A sequence of plain items kept in fixed blocks that never move, found through a table that
/// never moves either. Growing it never copies what it holds, so unlike a vector it never holds
/// an old copy beside the new one, and an empty one holds nothing at all; and an item pushed
/// stays where a reader on another thread finds it while more are pushed, once its pushing
/// happened before the read (the reader must then not ask the size, which only the pushing
/// thread may).
template <typename Item>
class BlockArray {
    static_assert(std::is_trivially_copyable_v<Item> && std::is_trivially_destructible_v<Item>);

  public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    Item& operator[](std::size_t index) {
        return blocks_[index / kBlockItems][index % kBlockItems];
    }
    const Item& operator[](std::size_t index) const {
        return blocks_[index / kBlockItems][index % kBlockItems];
    }
    Item& back() { return (*this)[size_ - 1]; }
    const Item& back() const { return (*this)[size_ - 1]; }

    void push_back(const Item& item) {
        if (size_ == blocks_.size() * kBlockItems) {
            blocks_.push_back(std::make_unique_for_overwrite<Item[]>(kBlockItems));
        }
        (*this)[size_++] = item;
    }
    /// Drops the last item; its block stays for the next.
    void pop_back() { --size_; }

  private:
    static constexpr std::size_t kBlockItems = std::max<std::size_t>(1, 4096 / sizeof(Item));

    SegmentTable<std::unique_ptr<Item[]>, 48> blocks_;
    std::size_t size_ = 0;
};

}  // namespace kobrana
