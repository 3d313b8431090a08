/*
 * Keeps the steps in one list whose last undone_ entries are the undone ones, so undo and redo
 * only move that border and revert or reapply splices.
 */
#include "column/column_history.h"

#include <utility>

namespace kobrana::column {

void ColumnHistory::record(CaretPlace before, ColumnText::Splice splice, CaretPlace after,
                           EditKind kind) {
    // A new edit discards what could be redone: of five steps with two undone, three remain.
    steps_.resize(steps_.size() - undone_);
    undone_ = 0;
    // A step is open only while it is the last one.
    const bool continues =
        open_ && kind != EditKind::Other && steps_.back().kind == kind &&
        (kind == EditKind::Moving ||
         (before.anchor == before.caret && steps_.back().after.caret == before.caret));
    if (continues) {
        steps_.back().after = after;
        steps_.back().splices.push_back(std::move(splice));
        return;
    }
    steps_.push_back({before, after, {}, kind});
    steps_.back().splices.push_back(std::move(splice));
    open_ = kind != EditKind::Other;
}

void ColumnHistory::clear() {
    steps_.clear();
    undone_ = 0;
    open_ = false;
}

CaretPlace ColumnHistory::undo(ColumnText& text) {
    open_ = false;
    ++undone_;
    const Step& step = steps_[steps_.size() - undone_];
    // Each splice was made on the result of the one before, so they come off in reverse order.
    for (auto splice = step.splices.rbegin(); splice != step.splices.rend(); ++splice) {
        text.revert(*splice);
    }
    return step.before;
}

CaretPlace ColumnHistory::redo(ColumnText& text) {
    open_ = false;
    // With five steps and two undone this takes index 3 and leaves one undone.
    const Step& step = steps_[steps_.size() - undone_--];
    for (const ColumnText::Splice& splice : step.splices) text.apply(splice);
    return step.after;
}

}  // namespace kobrana::column
