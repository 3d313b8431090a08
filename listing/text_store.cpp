#include "text_store.h"

#include <algorithm>
#include <iterator>

namespace kobrana {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

TextSpan TextStore::store(std::string_view text) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
        blocks_.emplace_back().reserve(std::max(kBlockBytes, text.size()));
    }
    std::string& block = blocks_.back();
    const TextSpan span{static_cast<std::uint32_t>(blocks_.size() - 1),
                        static_cast<std::uint32_t>(block.size()),
                        static_cast<std::uint32_t>(text.size())};
    block.append(text);
    return span;
}

std::uint32_t TextStore::takeOver(TextStore&& other) {
    const auto shift = static_cast<std::uint32_t>(blocks_.size());
    blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    other.blocks_.clear();
    return shift;
}

}  // namespace kobrana
