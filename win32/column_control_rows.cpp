// Where the column's lines wrap into rows, which rows are on screen, and the moves by rows that
// the column model asks of its layout.
#include <algorithm>
#include <cstdlib>

#include "win32/column_control.h"

namespace kobrana::win32 {
namespace {

using column::TextIndex;
using column::TextPosition;

}  // namespace

// A line is laid out when first asked about and then kept under its number, so a change to its
// text, its number or the width must drop the entry. The reference points at a heap object: adding
// other lines does not move it, dropping the entry ends it.
const WrappedLine& ColumnControl::layoutOf(TextIndex line) const {
    if (const auto found = layouts_.find(line); found != layouts_.end()) return *found->second;
    const std::u16string text = editor_.text().line(line);
    auto layout =
        std::make_unique<WrappedLine>(canvas_, std::wstring(text.begin(), text.end()), wrapWidth());
    return *layouts_.emplace(line, std::move(layout)).first->second;
}

// 512 layouts are kept and the 513th empties the whole map. Nothing is lost but time, as
// layoutOf() makes them again when asked.
void ColumnControl::trimLayouts() const {
    if (layouts_.size() > kCachedLayouts) layouts_.clear();
}

// No value means no wrapping. Both margins come off, so a client 300 wide wraps at 296, and the
// floor of 1 covers a column narrower than its margins.
std::optional<int> ColumnControl::wrapWidth() const {
    if (!wrapsLines_) return std::nullopt;
    RECT client{};
    GetClientRect(window_, &client);
    return std::max(1, static_cast<int>(client.right) - 2 * kTextMargin);
}

int ColumnControl::rowCount(TextIndex line) const { return layoutOf(line).rowCount(); }

ColumnControl::ScreenRow ColumnControl::rowOf(TextPosition position) const {
    return {position.line,
            layoutOf(position.line).rowOf(static_cast<std::size_t>(position.column))};
}

bool ColumnControl::nextRow(ScreenRow& row) const {
    return column::StepToNextRow(row, editor_.text().lineCount(),
                                 [this](TextIndex line) { return rowCount(line); });
}

bool ColumnControl::previousRow(ScreenRow& row) const {
    return column::StepToPreviousRow(row, [this](TextIndex line) { return rowCount(line); });
}

// Found once and kept, as each scroll step compares against it. It depends on the wrapping of the
// last lines and on the height, so it must be reset when these change.
ColumnControl::ScreenRow ColumnControl::lastTop() const {
    if (!lastTop_) {
        const TextIndex lastLine = editor_.text().lineCount() - 1;
        lastTop_ = topShowingAtBottom({lastLine, rowCount(lastLine) - 1});
    }
    return *lastTop_;
}

ColumnControl::ScreenRow ColumnControl::topShowingAtBottom(ScreenRow bottom) const {
    ScreenRow top = bottom;
    for (int shown = 1; shown < rowsInView() && previousRow(top); ++shown) {
    }
    return top;
}

// The walk ends after one screen, so a caret far below costs no more layouts than a near one. A
// row that is only partly visible gives rowsInView(), which scrollToCaret() counts as off screen.
std::optional<int> ColumnControl::rowsBelowTop(ScreenRow row) const {
    if (row < top_) return std::nullopt;
    ScreenRow at = top_;
    // One more than the whole rows, for the part of a row the bottom may show.
    for (int below = 0; below <= rowsInView(); ++below) {
        if (at == row) return below;
        if (!nextRow(at)) return std::nullopt;
    }
    return std::nullopt;
}

TextPosition ColumnControl::positionAtPoint(POINT point) const {
    ScreenRow row = top_;
    // With rows 20 high, y = 47 steps down 2 rows. A point above the client area stays on the top
    // row, and one below the text stops at the last row.
    for (int below = static_cast<int>(point.y) / lineHeight(); below > 0 && nextRow(row); --below) {
    }
    const std::size_t column =
        layoutOf(row.line).columnAt(row.row, point.x - kTextMargin + leftPixel_);
    return editor_.clamped({row.line, static_cast<TextIndex>(column)});
}

void ColumnControl::setTop(ScreenRow top) {
    // No empty space is left below the last row. This step also brings the line into the text, so
    // it has to come before rowCount() is asked about that line.
    top = std::min(top, lastTop());
    // An edit may have left the line at the top with fewer rows than before.
    top.row = std::min(top.row, rowCount(top.line) - 1);
    top_ = top;
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
}

// The sign of `rows` lets one of the two loops run. Each row passed may need its line laid out, so
// a long scroll costs in proportion to its length.
void ColumnControl::scrollBy(long long rows) {
    ScreenRow top = top_;
    for (long long step = 0; step < rows && top < lastTop() && nextRow(top); ++step) {
    }
    for (long long step = 0; step > rows && previousRow(top); --step) {
    }
    setTop(top);
}

void ColumnControl::scrollToCaret() {
    const TextPosition caret = editor_.caret();
    const ScreenRow target = rowOf(caret);
    // A caret above the screen goes to the top row, one below to the bottom row, and one in view
    // leaves the rows still. setTop() at the end limits the result and repaints.
    if (target < top_) {
        top_ = target;
    } else if (const std::optional<int> below = rowsBelowTop(target);
               !below || *below >= rowsInView()) {
        // Below the screen: on its bottom row.
        top_ = topShowingAtBottom(target);
    }
    if (!wrapsLines_) {
        const int x = layoutOf(caret.line).caretX(static_cast<std::size_t>(caret.column));
        RECT client{};
        GetClientRect(window_, &client);
        widestLine_ = std::max(widestLine_, x);
        if (x < leftPixel_) leftPixel_ = x;
        // With x = 500 and a client 300 wide, leftPixel_ becomes 204 and placeCaret() draws the
        // caret at 298, one margin inside the right edge.
        if (x + 2 * kTextMargin > leftPixel_ + client.right) {
            leftPixel_ = x + 2 * kTextMargin - static_cast<int>(client.right);
        }
    }
    setTop(top_);
}

void ColumnControl::placeCaret() {
    // A thread's windows share one caret, so without this check a column lacking the focus would
    // move the caret of another window.
    if (GetFocus() != window_) return;
    const TextPosition caret = editor_.caret();
    const std::optional<int> below = rowsBelowTop(rowOf(caret));
    // Off screen, the caret stands above the column where it is not seen.
    const int y = below ? *below * lineHeight() : -2 * lineHeight();
    const int x = layoutOf(caret.line).caretX(static_cast<std::size_t>(caret.column));
    SetCaretPos(kTextMargin - leftPixel_ + x, y);
}

column::ColumnLayout::Row ColumnControl::rowAt(TextPosition position) const {
    const WrappedLine& layout = layoutOf(position.line);
    const int index = layout.rowOf(static_cast<std::size_t>(position.column));
    const WrappedLine::Row row = layout.row(index);
    return {static_cast<TextIndex>(row.start), static_cast<TextIndex>(row.end),
            index + 1 < layout.rowCount()};
}

// The answer is all or nothing: when the text ends before the last step there is no place, not the
// nearest one. `x` is measured as in xOf(), so a caller can pass the same value through short rows
// and come back to its column.
std::optional<TextPosition> ColumnControl::rowsAway(TextPosition position, int rows,
                                                    double x) const {
    ScreenRow row = rowOf(position);
    for (int step = 0; step < std::abs(rows); ++step) {
        if (!(rows > 0 ? nextRow(row) : previousRow(row))) return std::nullopt;
    }
    const std::size_t column = layoutOf(row.line).columnAt(row.row, static_cast<int>(x));
    return TextPosition{row.line, static_cast<TextIndex>(column)};
}

double ColumnControl::xOf(TextPosition position) const {
    return layoutOf(position.line).caretX(static_cast<std::size_t>(position.column));
}

}  // namespace kobrana::win32
