#include "text_store.h"

#include <iterator>
#include <utility>

namespace kobrana {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

void TextStore::startBlock(std::size_t bytes) {
    const std::size_t size = std::max(kBlockBytes, bytes + 1);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    used_ = 0;
    room_ = size;
}

std::uint32_t TextStore::takeOver(TextStore&& other) {
    const auto shift = static_cast<std::uint32_t>(blocks_.size());
    if (!other.blocks_.empty()) {
        // The last block is now the other's, with the other's room left in it.
        used_ = std::exchange(other.used_, 0);
        room_ = std::exchange(other.room_, 0);
    }
    blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    other.blocks_.clear();
    return shift;
}

void TextStore::clear() {
    // Every block holds at least kBlockBytes, so the first has that much room.
    if (blocks_.size() > 1) blocks_.resize(1);
    used_ = 0;
    room_ = blocks_.empty() ? 0 : kBlockBytes;
}

}  // namespace kobrana
