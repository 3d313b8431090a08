#include "text_store.h"

#include <algorithm>
#include <iterator>

namespace kobrana {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

TextSpan TextStore::store(std::string_view text) {
    appendToText(text);
    return endText();
}

void TextStore::appendToText(std::string_view piece) {
    makeRoom(piece.size());
    blocks_.back().append(piece);
}

TextSpan TextStore::endText() {
    makeRoom(0);
    const std::string& block = blocks_.back();
    const TextSpan span{static_cast<std::uint32_t>(blocks_.size() - 1),
                        static_cast<std::uint32_t>(textStart_),
                        static_cast<std::uint32_t>(block.size() - textStart_)};
    textStart_ = block.size();
    return span;
}

void TextStore::makeRoom(std::size_t bytes) {
    if (!blocks_.empty() && blocks_.back().capacity() - blocks_.back().size() >= bytes) return;
    const std::string_view begun =
        blocks_.empty() ? std::string_view() : std::string_view(blocks_.back()).substr(textStart_);
    std::string block;
    // Twice what is needed, so that a text outgrowing block after block is copied only a few
    // times.
    block.reserve(std::max(kBlockBytes, 2 * (begun.size() + bytes)));
    block.append(begun);
    if (!blocks_.empty() && textStart_ == 0) {
        blocks_.back() = std::move(block);  // it held nothing but the text being built
        return;
    }
    if (!blocks_.empty()) blocks_.back().resize(textStart_);
    blocks_.push_back(std::move(block));
    textStart_ = 0;
}

std::uint32_t TextStore::takeOver(TextStore&& other) {
    const auto shift = static_cast<std::uint32_t>(blocks_.size());
    blocks_.insert(blocks_.end(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    other.blocks_.clear();
    other.textStart_ = 0;
    // The next text starts after what the last block, now perhaps one of `other`'s, holds.
    textStart_ = blocks_.empty() ? 0 : blocks_.back().size();
    return shift;
}

}  // namespace kobrana
