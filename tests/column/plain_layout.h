/*
 * Answers the editor's questions about rows and places by arithmetic on its current text, with no
 * window or font. Nothing is cached, so an edit shows at once, but the editor must outlive the
 * layout. Rows from rowAt() are wrapped pieces of a line, while rowsAway() moves by whole lines.
 */
#pragma once

#include <optional>
#include <string>

#include "column/column_editor.h"
#include "column/column_layout.h"

namespace kobrana::column::testing {

/// A layout as simple as a terminal's: a line wraps every `rowWidth` units and x counts units.
class PlainLayout final : public ColumnLayout {
  public:
    PlainLayout(const ColumnEditor& editor, TextIndex rowWidth = 1000)
        : editor_(editor), rowWidth_(rowWidth) {}

    Row rowAt(TextPosition position) const override {
        const auto length = static_cast<TextIndex>(editor_.text().line(position.line).size());
        // A caret at the end belongs to the last row, not to an empty one after it: with length 10
        // and width 5, column 10 counts as 9 and the row starts at 5. An empty line gives 0 to 0.
        const TextIndex start =
            std::min(position.column, std::max<TextIndex>(0, length - 1)) / rowWidth_ * rowWidth_;
        const TextIndex end = std::min(length, start + rowWidth_);
        return {start, end, end < length};
    }
    std::optional<TextPosition> rowsAway(TextPosition position, int rows, double x) const override {
        const TextIndex line = position.line + rows;
        if (line < 0 || line >= editor_.text().lineCount()) return std::nullopt;
        const auto length = static_cast<TextIndex>(editor_.text().line(line).size());
        return TextPosition{line, std::min(length, static_cast<TextIndex>(x))};
    }
    double xOf(TextPosition position) const override {
        return static_cast<double>(position.column);
    }
    int pageRows() const override { return 2; }
    void scrollRows(int rows) override { scrolled += rows; }

    int scrolled = 0;

  private:
    const ColumnEditor& editor_;
    TextIndex rowWidth_;
};

}  // namespace kobrana::column::testing
