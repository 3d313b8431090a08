#pragma once

#include <string_view>

#include "column/column_history.h"
#include "column/column_text.h"

namespace kobrana::column {

/// What a view hears of the model's changes, to lay out, repaint and tell others again. An edit
/// calls replacing, replaced and caretOrSelectionMoved; an undo or redo steppingThroughHistory,
/// steppedThroughHistory and caretOrSelectionMoved; a move caretOrSelectionMoved alone. The
/// model's text and caret are as the call says when it comes.
class ColumnWatcher {
  public:
    /// The text from `from` to `to` is about to give way to `inserted`.
    virtual void replacing(TextPosition from, TextPosition to, std::u16string_view inserted) = 0;
    /// It did; the text had `linesBefore` lines.
    virtual void replaced(TextPosition from, TextPosition to, std::u16string_view inserted,
                          TextIndex linesBefore) = 0;
    /// A step of the history is about to be taken back or done again, and then was.
    virtual void steppingThroughHistory() = 0;
    virtual void steppedThroughHistory() = 0;
    /// The caret or the selection anchor may have moved from `before`: after every edit, step
    /// and move.
    virtual void caretOrSelectionMoved(CaretPlace before) = 0;

  protected:
    ~ColumnWatcher() = default;
};

}  // namespace kobrana::column
