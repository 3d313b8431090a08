#pragma once

#include <vector>

#include "ui/column_text.h"

namespace kobrana::ui {

/// The text of a column together with where its caret and selection anchor stand.
struct ColumnState {
    ColumnText text;
    TextPosition anchor;
    TextPosition caret;
};

/// Undo and redo over a column's states. Each step keeps the whole state before and after it;
/// that is cheap, since states share their lines.
class ColumnHistory {
  public:
    /// How an edit came about: runs of typing, or of deleting, join into one step.
    enum class EditKind { Typing, Deleting, Other };

    /// Records an edit from `before` to `after`. It joins the last step when both are of the same
    /// joinable kind and the edit starts where the last one left the caret.
    void record(const ColumnState& before, const ColumnState& after, EditKind kind);
    /// The next edit starts a step of its own, as after the caret was moved.
    void closeStep() { open_ = false; }
    void clear();

    bool canUndo() const { return undone_ < steps_.size(); }
    bool canRedo() const { return undone_ > 0; }
    /// The state before the last step; only when canUndo().
    const ColumnState& undo();
    /// The state after the step undone last; only when canRedo().
    const ColumnState& redo();

  private:
    struct Step {
        ColumnState before;
        ColumnState after;
        EditKind kind;
    };

    std::vector<Step> steps_;
    // Steps at the end of steps_ that are undone and may be redone.
    std::size_t undone_ = 0;
    bool open_ = false;
};

}  // namespace kobrana::ui
