#pragma once

#include <cstdint>
#include <string>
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
class TextStore {
  public:
    /// Keeps a copy of `text`; its bytes stay together in one block.
    TextSpan store(std::string_view text);
    std::string_view text(const TextSpan& span) const {
        return std::string_view(blocks_[span.block]).substr(span.offset, span.length);
    }

    /// Moves every block of `other` behind this store's own. Returns what to add to the block of
    /// a span of `other` to find its text here.
    std::uint32_t takeOver(TextStore&& other);

  private:
    std::vector<std::string> blocks_;
};

}  // namespace kobrana
