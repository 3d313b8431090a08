#pragma once

#include <span>
#include <vector>

#include "column/column_text.h"

namespace kobrana::column {

/// What a line's script says of one of its UTF-16 units, for breaking the line into rows.
struct UnitBreak {
    /// Its width; the units of one character may share it out in any way.
    int advance = 0;
    /// Whether a character starts here, so that a row may end before it without splitting one.
    bool characterStart = true;
    /// Whether a row may start here, as a word does after the blanks before it.
    bool rowMayStart = false;
    /// Whether it is a blank, which may stand past the end of its row.
    bool blank = false;
};

/// Where each row of a line starts when it wraps at `width`: after the last place in the row
/// where one may start, or, when a word is longer than the row, before the character that no
/// longer fits. Blanks at the end of a row hang over its edge, and every row holds at least one
/// character. The first row starts at 0.
std::vector<TextIndex> RowStarts(std::span<const UnitBreak> units, int width);

}  // namespace kobrana::column
