/*
 * Keeps one list of steps whose last undone_ entries are the undone ones, so undo and redo just
 * move that count and hand out a stored state, while recording first drops the undone entries.
 */
#include "ui/column_history.h"

namespace kobrana::ui {

void ColumnHistory::record(const ColumnState& before, const ColumnState& after, EditKind kind) {
    steps_.resize(steps_.size() - undone_);
    undone_ = 0;
    if (open_ && kind != EditKind::Other && !steps_.empty() && steps_.back().kind == kind &&
        steps_.back().after.caret == before.caret) {
        steps_.back().after = after;
        return;
    }
    steps_.push_back({before, after, kind});
    open_ = kind != EditKind::Other;
}

void ColumnHistory::clear() {
    steps_.clear();
    undone_ = 0;
    open_ = false;
}

const ColumnState& ColumnHistory::undo() {
    open_ = false;
    ++undone_;
    return steps_[steps_.size() - undone_].before;
}

const ColumnState& ColumnHistory::redo() {
    open_ = false;
    // With three steps and one undone, this reads index 2 and then lowers the count to 0.
    return steps_[steps_.size() - undone_--].after;
}

}  // namespace kobrana::ui
