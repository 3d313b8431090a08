#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "listing/walk/segment_table.h"

namespace kobrana {

/// Where a text is kept in a TextStore, in 8 bytes, as a list keeps one for each of its files.
/// Four-byte words, so that it packs beside another one.
struct TextSpan {
    std::uint32_t block = 0;
    std::uint32_t offset : 20 = 0;
    std::uint32_t length : 12 = 0;
};

/// Texts kept in large blocks that never move once filled, so that a span stays valid however
/// much is stored after it, and a whole store can be handed on without copying its texts.
/// A text may be read on another thread while more are stored, once its storing happened
/// before the read (as a lock or an atomic flag makes it). Each store has cache lines of its own,
/// so that threads filling stores side by side in a vector never contend for one.
class alignas(64) TextStore {
  public:
    /// Keeps a copy of `text`; its bytes stay together in one block.
    TextSpan store(std::string_view text) {
        if (text.size() >= kLongText) return storeLong(text);
        // An empty store has no room, so even an empty text finds a block to point into.
        if (text.size() >= room_) startBlock();
        const TextSpan span{static_cast<std::uint32_t>(current_), static_cast<std::uint32_t>(used_),
                            static_cast<std::uint32_t>(text.size())};
        CopyText(text, currentBlock_ + used_);
        used_ += text.size();
        room_ -= text.size();
        return span;
    }
    std::string_view text(const TextSpan& span) const {
        const char* block = blocks_[span.block].get();
        if (span.length == kLongText) {
            std::size_t length;
            std::memcpy(&length, block, sizeof length);
            return {block + sizeof length, length};
        }
        return {block + span.offset, span.length};
    }

    /// Forgets every text, keeping one block for the texts stored next; not while another thread
    /// reads.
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

    // A span's length says this when the text is longer: it then has a block of its own, which
    // begins with its length.
    static constexpr std::size_t kLongText = (std::size_t{1} << 12) - 1;

    void startBlock();
    TextSpan storeLong(std::string_view text);
    std::size_t nextBlock() const;

    // The blocks by number, where a reader on another thread finds them while more are added;
    // 32 segments hold every block a span can name.
    SegmentTable<std::unique_ptr<char[]>, 32> blocks_;
    std::size_t current_ = 0;       // the block being filled, when there is room
    char* currentBlock_ = nullptr;  // and where it lies
    std::size_t used_ = 0;          // of the current block
    std::size_t room_ = 0;          // left in the current block
};

}  // namespace kobrana
