#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "column/column_history.h"
#include "column/column_keys.h"
#include "column/column_layout.h"
#include "column/column_text.h"
#include "column/column_watcher.h"
#include "column/text_boundaries.h"

namespace kobrana::column {

/// The editing core of a column: its text, the undo history, the caret and the selection
/// anchor, the edits, and the moves of the key table. A view supplies a ColumnWatcher, told of
/// each change, and a ColumnLayout for the moves that depend on how lines are laid out; it
/// draws, and does for itself what needs its platform: the clipboard, input methods, the mouse.
class ColumnEditor {
  public:
    using EditKind = ColumnHistory::EditKind;

    /// `watcher`, when given, must outlive the editor.
    explicit ColumnEditor(ColumnWatcher* watcher = nullptr) : watcher_(watcher) {}

    const ColumnText& text() const { return text_; }
    TextPosition anchor() const { return place_.anchor; }
    TextPosition caret() const { return place_.caret; }
    bool hasSelection() const { return place_.anchor != place_.caret; }
    TextPosition selectionStart() const { return std::min(place_.anchor, place_.caret); }
    TextPosition selectionEnd() const { return std::max(place_.anchor, place_.caret); }
    bool canUndo() const { return !readOnly_ && history_.canUndo(); }
    bool canRedo() const { return !readOnly_ && history_.canRedo(); }
    /// A read-only text can be moved through, selected and copied, but no edit, undo or redo
    /// changes it: a listing that is still being written is not for editing yet.
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    /// Empties the text and forgets the history, without telling the watcher.
    void clear();
    /// Shows the lines of `source` after the text and starts a new history, without telling the
    /// watcher.
    void appendSource(std::shared_ptr<const LineSource> source);

    /// The nearest place that lies within the text.
    TextPosition clamped(TextPosition position) const;
    /// Selects from `anchor` to `caret`, each clamped; the next edit starts a step of its own.
    void setSelection(TextPosition anchor, TextPosition caret);
    void moveCaret(TextPosition caret, bool select) {
        setSelection(select ? place_.anchor : caret, caret);
    }
    void selectAll() { setSelection({}, text_.end()); }
    /// The whole line with its line break, so that a copy of it pastes as a line.
    void selectLine(TextIndex line);
    /// The word, the blanks or the punctuation at `position`, as a double click selects it.
    void selectWordAt(TextPosition position);

    /// Replaces the text from `from` to `to` (from ≤ to) by `given`, whose line breaks may be of
    /// any system, and leaves the caret after it.
    void replace(TextPosition from, TextPosition to, std::u16string_view given, EditKind kind);
    /// Text typed over the selection; a word and the blank after it make one step.
    void insertTyped(std::u16string_view typed);
    void deleteSelection();
    /// Moves the selected text to `to`, as one step of the history, and selects it there, as
    /// dragging it within the column does. Nothing happens when `to` lies within or at its edges.
    void moveSelection(TextPosition to);
    void undo();
    void redo();

    /// Runs `command` when it is a move or an edit of the model's own, and returns whether it
    /// was; the clipboard's commands and the window's are the view's.
    bool run(ColumnCommand command, bool select, ColumnLayout& layout);
    /// A step on or back through the text, going over line breaks, as the moves of the key table
    /// take it; at either end of the text the position stays.
    TextPosition nextPosition(TextPosition position, TextStep step) const;
    TextPosition previousPosition(TextPosition position, TextStep step) const;

  private:
    /// Undoes or redoes a step with `step`, telling the watcher before and after.
    void stepThroughHistory(CaretPlace (ColumnHistory::*step)(ColumnText&));
    /// Where Backspace deletes back to, over a line break too.
    TextPosition deletionStartBefore(TextPosition position) const;
    void move(ColumnCommand command, bool select, ColumnLayout& layout);
    TextPosition movedCaret(ColumnCommand command, double x, const ColumnLayout& layout) const;
    TextPosition rowsAway(int rows, double x, const ColumnLayout& layout) const;
    void deleteTowards(TextPosition to, EditKind kind);
    TextIndex lineLength(TextIndex line) const;

    ColumnText text_;
    ColumnHistory history_;
    CaretPlace place_;
    /// Where up and down aim, kept over a run of vertical moves.
    std::optional<double> verticalX_;
    ColumnWatcher* watcher_;
    bool readOnly_ = false;
};

}  // namespace kobrana::column
