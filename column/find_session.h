#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "column/column_search.h"
#include "column/text_search.h"

namespace kobrana::column {

/// Which way a find bar goes from the column's selection.
enum class FindDirection {
    /// To the next match, from the selection's end, so that a selected match is passed over.
    Forward,
    /// To the match before, from the selection's start.
    Backward,
    /// As the user types: the match at the selection's start, or the next one.
    FromSelectionStart,
};

/// A find bar's search in one column, the same in every window: the match it went to and the
/// count of all matches, which is made a slice of time at a time, so that a window handles its
/// events between slices and never waits for a count of millions of lines.
class FindSession {
  public:
    /// Looks for `needle` (UTF-8) in `text` from the selection [selectionStart, selectionEnd),
    /// going round the ends, and starts a new count. The match to select, or nothing when there
    /// is none or nothing to look for.
    std::optional<FoundText> find(const ColumnText& text, std::string_view needle, bool matchCase,
                                  TextPosition selectionStart, TextPosition selectionEnd,
                                  FindDirection direction);
    /// Counts on for about `slice`; true while lines are left to count.
    bool countFor(const ColumnText& text, std::chrono::milliseconds slice);
    bool counting(const ColumnText& text) const;

    /// What the bar shows beside its buttons, in UTF-8: "第 3 个，共 120 个", "第 3 个，至少 40 个"
    /// while counting, "未找到", or nothing before a search.
    std::string countText(const ColumnText& text) const;
    bool notFound() const { return notFound_; }

    /// Forgets the match and its count, which an edit of the column makes out of date.
    void forget();

  private:
    std::optional<TextSearch> search_;
    std::optional<FoundText> current_;
    bool notFound_ = false;
    // The count in the making: lines done, matches in them, and the place of the current match.
    TextIndex countedLines_ = 0;
    std::size_t total_ = 0;
    std::optional<std::size_t> index_;
};

}  // namespace kobrana::column
