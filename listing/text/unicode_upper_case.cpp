/*
 * Upper-cases a character through a two-stage table of signed deltas; characters past the table's
 * last page come back unchanged.
 */
#include "listing/text/unicode_upper_case.h"

#include "listing/text/unicode_upper_case_table.h"

namespace kobrana {

char32_t UnicodeSimpleUpperCase(char32_t character) {
    using namespace unicode_upper_case_table;
    const char32_t page = character >> kBlockBits;
    if (page >= kPages) return character;
    // Pages with equal deltas can share a block.
    const std::int32_t delta =
        kDeltas[kBlockOfPage[page]][character & ((char32_t{1} << kBlockBits) - 1)];
    return static_cast<char32_t>(static_cast<std::int32_t>(character) + delta);
}

}  // namespace kobrana
