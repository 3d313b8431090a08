/*
 * Keeps a column's text, caret, selection and undo history in step with one another while commands
 * change them. Typing, deleting and moving text all go through replace(), which changes the text,
 * records the edit and tells the watcher before and after; undo and redo let the history change
 * the text instead. Caret moves end in setSelection(), which closes the open history step, so that
 * later typing is undone separately. The layout is asked only for moves that depend on rows.
 */
#include "column/column_editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "column/text_boundaries.h"

namespace kobrana::column {

namespace {

// Other systems end lines with "\r\n" or '\r'; the column's lines are joined by '\n' alone.
std::u16string WithLineFeeds(std::u16string_view text) {
    std::u16string joined;
    joined.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'\r') {
            joined.push_back(text[at]);
            continue;
        }
        joined.push_back(u'\n');
        // Takes "\r\n" as one break: "a\r\nb" becomes "a\nb", while "a\r\rb" keeps two breaks.
        if (at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    }
    return joined;
}

bool IsVertical(ColumnCommand command) {
    return command == ColumnCommand::RowUp || command == ColumnCommand::RowDown ||
           command == ColumnCommand::PageUp || command == ColumnCommand::PageDown;
}

// Every line is laid out left to right, so the right arrows go on through the text.
bool MovesForward(ColumnCommand command) {
    return command == ColumnCommand::CharacterRight || command == ColumnCommand::WordRight;
}

}  // namespace

// The caret goes back to the start with the text, since its old place may no longer exist. The
// read-only state stays as it was.
void ColumnEditor::clear() {
    history_.clear();
    text_ = ColumnText();
    place_ = {};
    verticalX_.reset();
}

// A source without lines changes nothing, not even the history. Otherwise the recorded steps are
// dropped, because they can only be undone on the text they were recorded on; the caret and
// selection stay where they were.
void ColumnEditor::appendSource(std::shared_ptr<const LineSource> source) {
    if (source->lineCount() == 0) return;
    history_.clear();
    text_.appendSource(std::move(source));
    verticalX_.reset();
}

TextIndex ColumnEditor::lineLength(TextIndex line) const {
    return static_cast<TextIndex>(text_.line(line).size());
}

// The line is settled first because the column's limit depends on it: if the last line is 2 and
// has 5 characters, {9, 8} becomes {2, 5}. The text must have at least one line, or the upper
// bound given to std::clamp would fall below the lower.
TextPosition ColumnEditor::clamped(TextPosition position) const {
    const TextIndex line = std::clamp<TextIndex>(position.line, 0, text_.lineCount() - 1);
    return {line, std::clamp<TextIndex>(position.column, 0, lineLength(line))};
}

// Closes the step and forgets the vertical aim even when the place turns out unchanged. The
// watcher is given the old place and can read the new one from the editor, so place_ must be set
// before the call.
void ColumnEditor::setSelection(TextPosition anchor, TextPosition caret) {
    const CaretPlace before = place_;
    place_ = {clamped(anchor), clamped(caret)};
    history_.closeStep();
    verticalX_.reset();
    if (watcher_) watcher_->caretOrSelectionMoved(before);
}

// Ends at the start of the next line to take in the line break; the last line has none, so there
// the selection stops at its end.
void ColumnEditor::selectLine(TextIndex line) {
    const TextPosition end = line + 1 < text_.lineCount() ? TextPosition{line + 1, 0}
                                                          : TextPosition{line, lineLength(line)};
    setSelection({line, 0}, end);
}

// The positions are not clamped here, so callers pass ones that lie in the text. The watcher hears
// replacing() while the old text still stands, and replaced() once text, caret and history agree;
// `from`, `to` and the earlier line count describe the old text. The step is left open, so that
// the next typed character can join it.
void ColumnEditor::replace(TextPosition from, TextPosition to, std::u16string_view given,
                           EditKind kind) {
    if (readOnly_) return;
    const std::u16string text = WithLineFeeds(given);
    if (watcher_) watcher_->replacing(from, to, text);
    const CaretPlace before = place_;
    const TextIndex linesBefore = text_.lineCount();
    ColumnText::Replaced replaced = text_.replace(from, to, text);
    place_ = {replaced.end, replaced.end};
    history_.record(before, std::move(replaced.splice), place_, kind);
    verticalX_.reset();
    if (watcher_) {
        watcher_->replaced(from, to, text, linesBefore);
        watcher_->caretOrSelectionMoved(before);
    }
}

void ColumnEditor::insertTyped(std::u16string_view typed) {
    replace(selectionStart(), selectionEnd(), typed, EditKind::Typing);
    // Typed one character at a time, "ab cd" makes two steps, "ab " and "cd".
    if (!typed.empty() && IsBlank(typed.back())) history_.closeStep();
}

void ColumnEditor::deleteSelection() {
    if (hasSelection()) replace(selectionStart(), selectionEnd(), {}, EditKind::Other);
}

void ColumnEditor::moveSelection(TextPosition to) {
    if (readOnly_) return;
    to = clamped(to);
    const TextPosition from = selectionStart();
    const TextPosition end = selectionEnd();
    // A target at either edge counts as inside, since the text would land where it already is.
    if (from == end || (from <= to && to <= end)) return;
    const std::u16string moved = text_.text(from, end);
    // Where `to` stands once the text before it has gone.
    if (to > end) {
        // With {1, 2} to {3, 4} selected, a target of {3, 9} becomes {1, 2 + 9 - 4} = {1, 7}, and
        // one of {5, 1} becomes {3, 1}. A target before the selection needs no change.
        to = to.line == end.line ? TextPosition{from.line, from.column + to.column - end.column}
                                 : TextPosition{to.line - (end.line - from.line), to.column};
    }
    // Keeps an earlier edit out of this step. The removal and the insertion below then join
    // because both are Moving, so one undo puts the text back.
    history_.closeStep();
    replace(from, end, {}, EditKind::Moving);
    replace(to, to, moved, EditKind::Moving);
    history_.closeStep();
    // The second replace() left the caret after the inserted text, so this range covers just what
    // was moved.
    setSelection(to, place_.caret);
}

void ColumnEditor::undo() {
    if (canUndo()) stepThroughHistory(&ColumnHistory::undo);
}

void ColumnEditor::redo() {
    if (canRedo()) stepThroughHistory(&ColumnHistory::redo);
}

// Takes ColumnHistory::undo or redo as `step`; callers check canUndo() or canRedo() first, which
// also keeps a read-only text unchanged. The history edits text_ directly, so replace() is not
// involved and nothing new is recorded.
void ColumnEditor::stepThroughHistory(CaretPlace (ColumnHistory::*step)(ColumnText&)) {
    if (watcher_) watcher_->steppingThroughHistory();
    const CaretPlace before = place_;
    place_ = (history_.*step)(text_);
    verticalX_.reset();
    if (watcher_) {
        watcher_->steppedThroughHistory();
        watcher_->caretOrSelectionMoved(before);
    }
}

// True means the command belongs to the editor, even if it had no effect, as with an undo when
// there is nothing to undo. A false result leaves the command to the view.
bool ColumnEditor::run(ColumnCommand command, bool select, ColumnLayout& layout) {
    if (IsMove(command)) {
        move(command, select, layout);
        return true;
    }
    const TextPosition caret = place_.caret;
    switch (command) {
        case ColumnCommand::SelectAll:
            selectAll();
            return true;
        case ColumnCommand::DeleteBackward:
            deleteTowards(deletionStartBefore(caret), EditKind::Deleting);
            return true;
        case ColumnCommand::DeleteForward:
            deleteTowards(nextPosition(caret, TextStep::Character), EditKind::Deleting);
            return true;
        case ColumnCommand::DeleteWordBackward:
            // Recorded as Other, each word deletion is a step of its own, while runs of single
            // characters recorded as Deleting can join.
            deleteTowards(previousPosition(caret, TextStep::Word), EditKind::Other);
            return true;
        case ColumnCommand::DeleteWordForward:
            deleteTowards(nextPosition(caret, TextStep::Word), EditKind::Other);
            return true;
        case ColumnCommand::SplitLine:
            insertTyped(u"\n");
            return true;
        case ColumnCommand::Undo:
            undo();
            return true;
        case ColumnCommand::Redo:
            redo();
            return true;
        default:
            return false;
    }
}

void ColumnEditor::move(ColumnCommand command, bool select, ColumnLayout& layout) {
    // The first vertical move of a run asks the layout for x, and later ones reuse it. Going down
    // from x = 80 through a row only 30 wide, the caret still aims at 80 in the row after.
    const std::optional<double> x =
        IsVertical(command) ? std::optional(verticalX_.value_or(layout.xOf(place_.caret)))
                            : std::nullopt;
    TextPosition to = movedCaret(command, x.value_or(0), layout);
    // Without Shift, an arrow first collapses the selection to its edge: with columns 2 to 6
    // selected, Right goes to 6, not on from the caret. Word moves still start at the caret.
    if (!select && hasSelection() &&
        (command == ColumnCommand::CharacterLeft || command == ColumnCommand::CharacterRight)) {
        to = MovesForward(command) ? selectionEnd() : selectionStart();
    }
    if (command == ColumnCommand::PageUp) layout.scrollRows(-layout.pageRows());
    if (command == ColumnCommand::PageDown) layout.scrollRows(layout.pageRows());
    moveCaret(to, select);
    // Must follow moveCaret(), whose setSelection() clears the aim. After a move that is not
    // vertical, x is empty and the run ends.
    verticalX_ = x;
}

TextPosition ColumnEditor::movedCaret(ColumnCommand command, double x,
                                      const ColumnLayout& layout) const {
    const TextPosition caret = place_.caret;
    switch (command) {
        case ColumnCommand::CharacterLeft:
        case ColumnCommand::CharacterRight:
        case ColumnCommand::WordLeft:
        case ColumnCommand::WordRight: {
            const TextStep step =
                command == ColumnCommand::WordLeft || command == ColumnCommand::WordRight
                    ? TextStep::Word
                    : TextStep::Character;
            return MovesForward(command) ? nextPosition(caret, step)
                                         : previousPosition(caret, step);
        }
        case ColumnCommand::RowUp:
            return rowsAway(-1, x, layout);
        case ColumnCommand::RowDown:
            return rowsAway(1, x, layout);
        case ColumnCommand::PageUp:
            return rowsAway(-layout.pageRows(), x, layout);
        case ColumnCommand::PageDown:
            return rowsAway(layout.pageRows(), x, layout);
        case ColumnCommand::RowStart:
        case ColumnCommand::RowEnd: {
            const ColumnLayout::Row row = layout.rowAt(caret);
            if (command == ColumnCommand::RowStart) return {caret.line, row.start};
            // A row that wrapped at a blank ends before it, or the caret would show on the next.
            if (row.wrapped && row.end > 0 &&
                IsBlank(text_.line(caret.line)[static_cast<std::size_t>(row.end - 1)])) {
                // If "hello world" wraps after its blank, row.end is 6 and the caret goes to
                // column 5.
                return {caret.line, row.end - 1};
            }
            return {caret.line, row.end};
        }
        case ColumnCommand::TextStart:
            return {};
        case ColumnCommand::TextEnd:
            return text_.end();
        default:
            return caret;
    }
}

TextPosition ColumnEditor::rowsAway(int rows, double x, const ColumnLayout& layout) const {
    if (const std::optional<TextPosition> reached = layout.rowsAway(place_.caret, rows, x)) {
        return *reached;
    }
    // Where the layout finds no such row, the caret goes to the very end or start of the text, so
    // Up in the first row reaches its beginning.
    return rows > 0 ? text_.end() : TextPosition{};
}

TextPosition ColumnEditor::nextPosition(TextPosition position, TextStep step) const {
    if (position.column < lineLength(position.line)) {
        const auto column = static_cast<std::size_t>(position.column);
        return {position.line,
                static_cast<TextIndex>(StepForward(text_.line(position.line), column, step))};
    }
    // Crossing a line break is a whole step by itself, for words too: from the end of a line the
    // caret stops at column 0 of the next.
    if (position.line + 1 < text_.lineCount()) return {position.line + 1, 0};
    return position;
}

TextPosition ColumnEditor::previousPosition(TextPosition position, TextStep step) const {
    if (position.column > 0) {
        const auto column = static_cast<std::size_t>(position.column);
        return {position.line,
                static_cast<TextIndex>(StepBack(text_.line(position.line), column, step))};
    }
    // Mirrors nextPosition(): from column 0 the step ends after the last character of the line
    // above.
    if (position.line > 0) return {position.line - 1, lineLength(position.line - 1)};
    return position;
}

// Uses its own boundary rule within a line instead of StepBack(), so Backspace need not reach as
// far as the left arrow. At column 0 it returns the end of the line above, and deleting up to
// there joins the two lines.
TextPosition ColumnEditor::deletionStartBefore(TextPosition position) const {
    if (position.column == 0) return previousPosition(position, TextStep::Character);
    const auto column = static_cast<std::size_t>(position.column);
    return {position.line,
            static_cast<TextIndex>(DeletionStartBefore(text_.line(position.line), column))};
}

void ColumnEditor::selectWordAt(TextPosition position) {
    position = clamped(position);
    const auto [start, end] =
        WordAround(text_.line(position.line), static_cast<std::size_t>(position.column));
    setSelection({position.line, static_cast<TextIndex>(start)},
                 {position.line, static_cast<TextIndex>(end)});
}

// A selection is deleted in place of the range to `to`, and is then recorded as Other whatever
// `kind` says. `to` may lie on either side of the caret, hence the ordering for replace(); when it
// equals the caret, as at the ends of the text, no empty edit is recorded.
void ColumnEditor::deleteTowards(TextPosition to, EditKind kind) {
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    const TextPosition caret = place_.caret;
    if (to != caret) replace(std::min(to, caret), std::max(to, caret), {}, kind);
}

}  // namespace kobrana::column
