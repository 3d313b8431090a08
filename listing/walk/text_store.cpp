#include "listing/walk/text_store.h"

#include <new>

namespace kobrana {
namespace {

// A span's offset has 20 bits.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// A span's block has 32 bits.
constexpr std::size_t kMostBlocks = UINT32_MAX;

}  // namespace

std::size_t TextStore::nextBlock() const {
    if (blocks_.size() == kMostBlocks) throw std::bad_alloc();
    return blocks_.size();
}

void TextStore::startBlock() {
    current_ = nextBlock();
    currentBlock_ = blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockBytes)).get();
    used_ = 0;
    room_ = kBlockBytes;
}

TextSpan TextStore::storeLong(std::string_view text) {
    const std::size_t block = nextBlock();
    auto& kept = blocks_.push_back(
        std::make_unique_for_overwrite<char[]>(sizeof(std::size_t) + text.size()));
    const std::size_t length = text.size();
    std::memcpy(kept.get(), &length, sizeof length);
    std::copy(text.begin(), text.end(), kept.get() + sizeof length);
    return {static_cast<std::uint32_t>(block), 0, kLongText};
}

void TextStore::clear() {
    if (room_ == 0) {
        blocks_.truncate(0);
        return;
    }
    std::unique_ptr<char[]> kept = std::move(blocks_[current_]);
    blocks_.truncate(0);
    blocks_.push_back(std::move(kept));
    current_ = 0;
    used_ = 0;
    room_ = kBlockBytes;
}

}  // namespace kobrana
