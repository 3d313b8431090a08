#pragma once

#include <vector>

#include "column/column_text.h"

namespace kobrana::column {

/// Where a column's selection anchor and caret stand; both equal when nothing is selected.
struct CaretPlace {
    TextPosition anchor;
    TextPosition caret;
    bool operator==(const CaretPlace&) const = default;
};

/// Undo and redo of a column's edits. A step keeps only what its edits did to the list of
/// pieces, so the history grows with the edits, never with the size of the column. A view
/// supplies nothing: the ColumnEditor records each edit and closes a step when the caret moves.
class ColumnHistory {
  public:
    /// How an edit came about: runs of typing, or of deleting, join into one step, and so do
    /// the two halves of moving text until the step is closed.
    enum class EditKind { Typing, Deleting, Moving, Other };

    /// Records an edit that moved the caret from `before` to `after`. It joins the open last step
    /// when both are moving, or when both are typing or deleting and the edit starts, with
    /// nothing selected, where the last one left the caret.
    void record(CaretPlace before, ColumnText::Splice splice, CaretPlace after, EditKind kind);
    /// The next edit starts a step of its own, as after the caret was moved.
    void closeStep() { open_ = false; }
    void clear();

    bool canUndo() const { return undone_ < steps_.size(); }
    bool canRedo() const { return undone_ > 0; }
    /// Takes the last step back out of `text`, which it was recorded on; returns where the
    /// caret stood before it. Only when canUndo().
    CaretPlace undo(ColumnText& text);
    /// Does the step undone last again; returns where it left the caret. Only when canRedo().
    CaretPlace redo(ColumnText& text);

  private:
    struct Step {
        CaretPlace before;
        CaretPlace after;
        std::vector<ColumnText::Splice> splices;
        EditKind kind;
    };

    std::vector<Step> steps_;
    // Steps at the end of steps_ that are undone and may be redone.
    std::size_t undone_ = 0;
    bool open_ = false;
};

}  // namespace kobrana::column
