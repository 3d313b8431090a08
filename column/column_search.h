#pragma once

#include <cstddef>
#include <optional>

#include "column/column_text.h"
#include "column/text_search.h"

namespace kobrana::column {

/// Where a match stands in a column's text.
struct FoundText {
    TextPosition start;
    TextPosition end;
    bool operator==(const FoundText&) const = default;
};

/// The first match that starts at or after `from`, going round to the top after the last line.
/// Lines are read a chunk at a time, so a column of millions of lines is never copied.
std::optional<FoundText> FindNext(const ColumnText& text, const TextSearch& search,
                                  TextPosition from);
/// The last match that starts before `before`, going round to the end before the first line.
std::optional<FoundText> FindPrevious(const ColumnText& text, const TextSearch& search,
                                      TextPosition before);

/// Matches in the lines [first, last).
std::size_t CountMatches(const ColumnText& text, const TextSearch& search, TextIndex first,
                         TextIndex last);
/// Matches in the line of `position` that start before its column.
std::size_t CountMatchesBefore(const ColumnText& text, const TextSearch& search,
                               TextPosition position);

}  // namespace kobrana::column
