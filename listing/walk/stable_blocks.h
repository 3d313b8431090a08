#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kobrana {

/// Items kept together in blocks that never move, so that what was kept stays where it is however
/// much is kept after it, rather than in a vector of its own per owner. Only the items handed out
/// are ever made, so a block's room costs no memory until it is used.
template <typename Item>
class StableBlocks {
    static_assert(std::is_trivially_destructible_v<Item>);
    static_assert(alignof(Item) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  public:
    /// Room for `count` items together, made as a plain `Item` is, to be written by the caller.
    Item* room(std::size_t count) {
        if (blocks_.empty() || used_ + count > capacity_) {
            const std::size_t capacity = std::max(kBlockItems, count);
            std::unique_ptr<Item, FreeBlock> block(
                static_cast<Item*>(::operator new(capacity * sizeof(Item))));
            blocks_.push_back(std::move(block));
            capacity_ = capacity;
            used_ = 0;
        }
        Item* kept = blocks_.back().get() + used_;
        used_ += count;
        std::uninitialized_default_construct_n(kept, count);
        return kept;
    }

  private:
    struct FreeBlock {
        void operator()(Item* block) const { ::operator delete(block); }
    };

    static constexpr std::size_t kBlockItems = 1024;
    std::vector<std::unique_ptr<Item, FreeBlock>> blocks_;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kobrana
