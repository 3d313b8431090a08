#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "column/column_text.h"

namespace kobrana::column {

/// A run of text shaped by a window's text layout, laid out left to right: a row of a line, or a
/// piece of a long one. The window draws it; the viewport asks it where its carets stand.
class ShapedRun {
  public:
    virtual ~ShapedRun() = default;
    /// The x of the caret before unit `column`, from the run's left edge.
    virtual double xOf(TextIndex column) const = 0;
    /// The caret place nearest to `x`.
    virtual TextIndex columnAt(double x) const = 0;
    virtual double width() const = 0;
};

/// What a viewport needs of a window's text layout, which each window supplies from its own. It
/// is only ever handed pieces of a line of a few thousand units, so a line of any length costs
/// no more to lay out than the rows of it in view.
class LineShaper {
  public:
    /// Where the rows of `text` start when it wraps at `width`, as the window's layout breaks
    /// it: 0 first.
    virtual std::vector<TextIndex> rowStarts(std::u16string_view text, double width) const = 0;
    /// `text` shaped as one run, read left to right whatever its script.
    virtual std::unique_ptr<ShapedRun> shape(std::u16string_view text) const = 0;
    /// The height of every row.
    virtual double rowHeight() const = 0;

  protected:
    ~LineShaper() = default;
};

}  // namespace kobrana::column
