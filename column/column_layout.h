#pragma once

#include <optional>

#include "column/column_text.h"

namespace kobrana::column {

/// What only a view that lays the lines out knows, asked by the model for the caret's moves:
/// how a line wraps into rows and where the caret stands across. Each window supplies it from
/// its own text layout.
class ColumnLayout {
  public:
    /// The row of its line that `position` stands in: its first column and the column after its
    /// last character, and whether more rows of the same line follow.
    struct Row {
        TextIndex start = 0;
        TextIndex end = 0;
        bool wrapped = false;
    };
    virtual Row rowAt(TextPosition position) const = 0;
    /// The place nearest to `x` in the row `rows` rows below `position`'s (above, when negative),
    /// or nothing when the text ends first.
    virtual std::optional<TextPosition> rowsAway(TextPosition position, int rows,
                                                 double x) const = 0;
    /// Where the caret at `position` stands across its row.
    virtual double xOf(TextPosition position) const = 0;
    /// Rows that a page up or down moves.
    virtual int pageRows() const = 0;
    /// Scrolls the view by `rows` rows, as a page up or down does before the caret follows.
    virtual void scrollRows(int rows) = 0;

  protected:
    ~ColumnLayout() = default;
};

}  // namespace kobrana::column
