#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kobrana {

/// Where a text is kept in a TextStore.
struct TextSpan {
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

/// Texts kept in large blocks that never move once filled, so that a span stays valid however
/// much is stored after it, and a whole store can be handed on without copying its texts.
/// Each store has cache lines of its own, so that threads filling stores side by side in a vector
/// never contend for one.
class alignas(64) TextStore {
  public:
    /// Keeps a copy of `text`; its bytes stay together in one block.
    TextSpan store(std::string_view text) {
        // An empty store has no room, so even an empty text finds a block to point into.
        if (text.size() >= room_) startBlock(text.size());
        const TextSpan span{static_cast<std::uint32_t>(blocks_.size() - 1),
                            static_cast<std::uint32_t>(used_),
                            static_cast<std::uint32_t>(text.size())};
        CopyText(text, blocks_.back().get() + used_);
        used_ += text.size();
        room_ -= text.size();
        return span;
    }
    std::string_view text(const TextSpan& span) const {
        return {blocks_[span.block].get() + span.offset, span.length};
    }

    /// Moves every block of `other` behind this store's own. Returns what to add to the block of
    /// a span of `other` to find its text here.
    std::uint32_t takeOver(TextStore&& other);

    /// Forgets every text, keeping one block for the texts stored next.
    void clear();

  private:
    // Most texts are a file name of 8 to 32 bytes: four copies of eight bytes, which may overlap,
    // take any of them with no call, and with no branch on the length, which varies from one
    // name to the next.
    static void CopyText(std::string_view text, char* to) {
        constexpr std::size_t kWord = 8;
        const char* from = text.data();
        const std::size_t size = text.size();
        if (size >= kWord && size <= 4 * kWord) {
            const std::size_t last = size - kWord;
            for (const std::size_t at :
                 {std::size_t{0}, std::min(kWord, last), std::min(2 * kWord, last), last}) {
                std::memcpy(to + at, from + at, kWord);
            }
        } else {
            std::copy(text.begin(), text.end(), to);
        }
    }
    void startBlock(std::size_t bytes);

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;  // of the last block
    std::size_t room_ = 0;  // left in the last block
};

}  // namespace kobrana
