#pragma once

#include "column/column_editor.h"
#include "win32/automation_interfaces.h"

namespace kobrana::win32 {

/// Where the text units of UI Automation begin in a column: characters and words as the key
/// table's moves step, lines as the column lays out its rows, each with the line break that ends
/// it, paragraphs as the text's lines, and the document. A unit the column does not have (format,
/// page) is the next larger one it has. Positions given are within the text.
class TextUnitSteps {
  public:
    TextUnitSteps(const column::ColumnEditor& editor, const column::ColumnLayout& layout,
                  TextUnit unit);

    /// The start of the next unit after `position`, or the text's end; the end stays.
    column::TextPosition next(column::TextPosition position) const;
    /// The start of the unit before `position`, or of the one it stands in; the start stays.
    column::TextPosition previous(column::TextPosition position) const;
    /// Whether a unit starts at `position`; the text's end counts as one.
    bool startsAt(column::TextPosition position) const;
    /// The start of the unit `position` stands in.
    column::TextPosition startOf(column::TextPosition position) const {
        return startsAt(position) ? position : previous(position);
    }

  private:
    column::TextIndex lineLength(column::TextIndex line) const;
    /// Past the end of `line`: the start of the next line, or the text's end.
    column::TextPosition afterLine(column::TextIndex line) const;

    const column::ColumnEditor& editor_;
    const column::ColumnLayout& layout_;
    TextUnit unit_;
};

}  // namespace kobrana::win32
