#pragma once

#include <compare>

#include "column/column_text.h"

namespace kobrana::column {

/// One row of the column's text on screen: row `row` of the rows line `line` wraps into.
struct RowPlace {
    TextIndex line = 0;
    int row = 0;
    auto operator<=>(const RowPlace&) const = default;
};

/// Steps `place` to the row below, or above, in a text of `lineCount` lines whose line `line`
/// takes `rowsOf(line)` rows; false, with `place` as it was, at the text's end.
template <typename RowsOf>
bool StepToNextRow(RowPlace& place, TextIndex lineCount, RowsOf rowsOf) {
    if (place.row + 1 < rowsOf(place.line)) {
        ++place.row;
    } else if (place.line + 1 < lineCount) {
        place = {place.line + 1, 0};
    } else {
        return false;
    }
    return true;
}

template <typename RowsOf>
bool StepToPreviousRow(RowPlace& place, RowsOf rowsOf) {
    if (place.row > 0) {
        --place.row;
    } else if (place.line > 0) {
        place = {place.line - 1, rowsOf(place.line - 1) - 1};
    } else {
        return false;
    }
    return true;
}

}  // namespace kobrana::column
