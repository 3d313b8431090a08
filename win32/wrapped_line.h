#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win32/line_layout.h"

namespace kobrana::win32 {

/// One line of a column laid out in rows at the column's width: broken where Uniscribe lets a
/// row end, at a word or, in a word longer than the row, between characters; each row is
/// shaped on its own. It draws on the device context it was laid out for.
class WrappedLine {
  public:
    /// Wraps at `width` pixels, or never when there is none.
    WrappedLine(HDC dc, std::wstring text, std::optional<int> width);
    WrappedLine(const WrappedLine&) = delete;
    WrappedLine& operator=(const WrappedLine&) = delete;

    struct Row {
        std::size_t start = 0;
        std::size_t end = 0;
    };
    int rowCount() const { return static_cast<int>(rows_.size()); }
    Row row(int index) const;
    /// The row the caret before `column` shows in; the end of a wrapped row is where the next
    /// one starts.
    int rowOf(std::size_t column) const;
    /// The x of the caret before `column`, from the start of its row.
    int caretX(std::size_t column) const;
    /// The caret place nearest to `x` in row `row`; in a wrapped row, before its last character
    /// at most, so that the caret stays in the row.
    std::size_t columnAt(int row, int x) const;
    /// The width of row `row`.
    int rowWidth(int row) const { return rows_[static_cast<std::size_t>(row)]->width(); }
    /// The widest row's width.
    int width() const;
    /// Draws row `row` at `x`, `y`, with the line's units [selectedFrom, selectedTo) shown as
    /// selected.
    void drawRow(int row, int x, int y, const RECT& clip, std::size_t selectedFrom,
                 std::size_t selectedTo) const;

  private:
    std::wstring text_;
    std::vector<std::size_t> starts_;
    std::vector<std::unique_ptr<LineLayout>> rows_;
};

}  // namespace kobrana::win32
