#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kobrana {

/// Items kept together in blocks that never move, so that what was kept stays where it is however
/// much is kept after it, rather than in a vector of its own per owner.
template <typename Item>
class StableBlocks {
  public:
    std::span<const Item> keep(std::span<const Item> items) {
        if (items.empty()) return {};
        Item* kept = room(items.size());
        std::copy(items.begin(), items.end(), kept);
        return {kept, items.size()};
    }

    /// Room for `count` items together, to be written by the caller.
    Item* room(std::size_t count) {
        if (blocks_.empty() || used_ + count > capacity_) {
            capacity_ = std::max(kBlockItems, count);
            blocks_.push_back(std::make_unique_for_overwrite<Item[]>(capacity_));
            used_ = 0;
        }
        Item* kept = blocks_.back().get() + used_;
        used_ += count;
        return kept;
    }

  private:
    static constexpr std::size_t kBlockItems = 1024;
    std::vector<std::unique_ptr<Item[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kobrana
