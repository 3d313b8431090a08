/*
 * Maps places in a text to rows and pixels by laying lines out on demand and keeping the results
 * by line number. A query takes a line's shape from shapeOf, has extend find further pieces until
 * the place asked for is covered, and gets the shaped run of a piece from shaped. The queries are
 * const but fill mutable caches, so an edit, a resize or a new font has to be reported through the
 * matching call first, or they answer from the old layout. Those calls drop what no longer holds
 * and, save for reset, pass the top row through setTop to bring it back within the text.
 */
#include "column/column_viewport.h"

#include <algorithm>
#include <cmath>

#include "column/utf16.h"

namespace kobrana::column {

namespace {

// Units broken into rows at once: enough for many rows, and the row left open at the end is
// broken again with the next ones.
constexpr TextIndex kChunkUnits = 2 * ColumnViewport::kPieceUnits;
// What is kept between paints: a few screens of shaped pieces, the texts of the lines around
// them, and the rows found, each far below what a line of megabytes would take whole.
constexpr std::size_t kKeptRuns = 512;
// The limits are checked in trim alone, so the caches may grow past them between two calls of it.
constexpr std::size_t kKeptRunUnits = std::size_t{1} << 20;
constexpr std::size_t kKeptTexts = 4096;
// 8,388,608 UTF-16 units, which is 16 MiB of text.
constexpr std::size_t kKeptTextUnits = std::size_t{1} << 23;
constexpr std::size_t kKeptPieces = std::size_t{1} << 21;
// Lines whose pieces an edit drops one by one rather than all at once.
constexpr TextIndex kLinesForgottenOneByOne = 512;
// Within this many units of a piece's limit, a separator or a blank ends it.
constexpr TextIndex kSeparatorReach = 128;

bool IsPathSeparatorOrBlank(char16_t unit) {
    return unit == u'/' || unit == u'\\' || unit == u' ' || unit == u'\t' || unit == u'\u3000';
}

// Units that belong to the character before them: the second of a surrogate pair, marks that
// combine, joiners and variation selectors.
bool ContinuesCharacter(char16_t unit) {
    return IsLowSurrogate(unit) || (unit >= 0x0300 && unit <= 0x036F) ||
           (unit >= 0x1AB0 && unit <= 0x1AFF) || (unit >= 0x1DC0 && unit <= 0x1DFF) ||
           (unit >= 0x20D0 && unit <= 0x20FF) || (unit >= 0xFE00 && unit <= 0xFE0F) ||
           (unit >= 0xFE20 && unit <= 0xFE2F) || unit == 0x200C || unit == 0x200D;
}

}  // namespace

// `limit` is an index into `text`, not a count from `from`. With `from` 0 and `limit` 1024, the
// ends 1024 down to 897 are tried for one that follows a separator or a blank; failing that, the
// piece ends at the last index up to 1024 whose unit starts a character.
TextIndex PieceEnd(std::u16string_view text, TextIndex from, TextIndex limit) {
    const auto length = static_cast<TextIndex>(text.size());
    if (limit >= length) return length;
    for (TextIndex end = limit; end > std::max(from + 1, limit - kSeparatorReach); --end) {
        if (IsPathSeparatorOrBlank(text[static_cast<std::size_t>(end - 1)])) return end;
    }
    for (TextIndex end = limit; end > from + 1; --end) {
        if (!ContinuesCharacter(text[static_cast<std::size_t>(end)])) return end;
    }
    // Nothing but continuing units up to the limit: cutting among them still moves the caller
    // forward, where an end at `from` would not.
    return limit;
}

ColumnViewport::ColumnViewport(const ColumnText& text, const LineShaper& shaper)
    : text_(text), shaper_(shaper) {}

void ColumnViewport::setSize(double width, double height) {
    width = std::max(1.0, width);
    height = std::max(1.0, height);
    // Rows depend on the width only when lines wrap, so an unwrapped layout survives a resize. The
    // test has to come before width_ is overwritten.
    if (width != width_ && wrapsLines_) forgetAll();
    width_ = width;
    height_ = height;
    // The height decides how many rows the last screen holds, so the kept value is stale even when
    // the layout is not.
    lastTop_.reset();
    setTop(top_);
    // A wider area leaves less to scroll across; this clamps left_ against the new width.
    setLeft(left_);
}

void ColumnViewport::setWrapsLines(bool wraps) {
    if (wraps == wrapsLines_) return;
    wrapsLines_ = wraps;
    forgetAll();
    // Row numbers of the old layout mean nothing in the new one; row 0 is there in both.
    top_.row = 0;
    left_ = 0;
    widest_ = 0;
    setTop(top_);
}

void ColumnViewport::shapesChanged() {
    forgetAll();
    top_.row = 0;
    // widest_ otherwise only grows, so widths measured with the old font would keep the horizontal
    // range too long.
    widest_ = 0;
    setTop(top_);
}

void ColumnViewport::reset() {
    forgetAll();
    top_ = {};
    left_ = 0;
    widest_ = 0;
}

void ColumnViewport::linesChanged(TextIndex first, TextIndex last, TextIndex linesBefore) {
    // With the line count unchanged, the lines outside the range keep their numbers and their
    // cached layout. Once it differs, the lines after the edit have moved and their entries would
    // be found under the wrong numbers.
    if (text_.lineCount() == linesBefore && last - first < kLinesForgottenOneByOne) {
        for (TextIndex line = first; line <= last; ++line) forgetLine(line);
    } else {
        forgetAll();
    }
    setTop(top_);
}

void ColumnViewport::linesAppended(TextIndex linesBefore) {
    // Appending to an empty text replaces its one empty line, so line `linesBefore - 1` may hold
    // other text now. Forgetting it also drops lastTop_, which the new lines move.
    forgetLine(linesBefore - 1);
    setTop(top_);
}

void ColumnViewport::setComposition(std::optional<TextPosition> at, std::u16string text) {
    // Both the line the composition leaves and the one it enters are cached with or without its
    // text, so both are forgotten, the old one while compositionAt_ still names it.
    if (compositionAt_) forgetLine(compositionAt_->line);
    // An empty text ends the composition, whatever place came with it.
    compositionAt_ = text.empty() ? std::nullopt : at;
    composition_ = std::move(text);
    if (compositionAt_) forgetLine(compositionAt_->line);
    setTop(top_);
}

void ColumnViewport::trim() {
    // Runs can go by themselves, as the pieces in shapes_ tell how to shape them again. Pointers
    // handed out by visiblePieces are dead after this.
    if (runs_.size() > kKeptRuns || runUnits_ > kKeptRunUnits) {
        runs_.clear();
        runUnits_ = 0;
    }
    // References returned by lineText end here as well.
    if (texts_.size() > kKeptTexts || textUnits_ > kKeptTextUnits) {
        texts_.clear();
        textUnits_ = 0;
    }
    // Pieces are shaped only for lines whose rows are known: the two go together.
    if (pieceCount_ > kKeptPieces) {
        shapes_.clear();
        pieceCount_ = 0;
        runs_.clear();
        runUnits_ = 0;
        lastTop_.reset();
    }
}

// The counters must fall by just what lineText, extend and shaped added, or trim would act on
// wrong sizes.
void ColumnViewport::forgetLine(TextIndex line) {
    if (const auto found = texts_.find(line); found != texts_.end()) {
        textUnits_ -= found->second.size();
        texts_.erase(found);
    }
    if (const auto found = shapes_.find(line); found != shapes_.end()) {
        pieceCount_ -= found->second.pieces.size();
        shapes_.erase(found);
    }
    // Looks through all kept runs, as they are keyed by line and start together; this is why
    // linesChanged drops everything at once for a long range.
    std::erase_if(runs_, [this, line](const auto& entry) {
        if (entry.first.line != line) return false;
        runUnits_ -= entry.second.units;
        return true;
    });
    lastTop_.reset();
}

void ColumnViewport::forgetAll() {
    texts_.clear();
    textUnits_ = 0;
    shapes_.clear();
    pieceCount_ = 0;
    runs_.clear();
    runUnits_ = 0;
    lastTop_.reset();
}

// The returned reference stays good while other lines are added, since an unordered_map does not
// move its elements; forgetting the line or trimming ends it.
const std::u16string& ColumnViewport::lineText(TextIndex line) const {
    if (const auto found = texts_.find(line); found != texts_.end()) return found->second;
    std::u16string text = text_.line(line);
    // The composition becomes part of the line here, so shaping, columns and widths on that line
    // count its units too, unlike those of the ColumnText. A column past the line's end is clamped
    // to it.
    if (compositionAt_ && compositionAt_->line == line) {
        text.insert(static_cast<std::size_t>(std::clamp<TextIndex>(
                        compositionAt_->column, 0, static_cast<TextIndex>(text.size()))),
                    composition_);
    }
    textUnits_ += text.size();
    return texts_.emplace(line, std::move(text)).first->second;
}

// A line starts out with one piece at unit 0, row 0, so `pieces` is never empty for callers that
// ask for its back. An empty line is complete from the start and never reaches the shaper through
// extend.
ColumnViewport::LineShape& ColumnViewport::shapeOf(TextIndex line) const {
    LineShape& shape = shapes_[line];
    if (shape.pieces.empty()) {
        shape.pieces.push_back({});
        ++pieceCount_;
        shape.complete = lineText(line).empty();
    }
    return shape;
}

// The key holds no end: the first call for a start decides how far the run reaches, and later
// calls get that run whatever `end` they pass. So the piece's end must be final, which means its
// successor is found or the line is complete, before it is shaped here.
const ShapedRun& ColumnViewport::shaped(TextIndex line, TextIndex start, TextIndex end) const {
    KeptRun& kept = runs_[{line, start}];
    if (!kept.run) {
        kept.run = shaper_.shape(Mid(lineText(line), start, end - start));
        kept.units = static_cast<std::size_t>(end - start);
        runUnits_ += kept.units;
        noteAdvance(*kept.run, end - start);
    }
    return *kept.run;
}

// Before anything is shaped the mean is 0 and every length passes. With a mean of 8 and a width of
// 400, lines of up to 100 units are worth shaping whole.
bool ColumnViewport::mayFitInOneRow(TextIndex length) const {
    // Twice as wide as the row at the units' mean width seen so far: it wraps, surely.
    return averageAdvance_ * static_cast<double>(length) <= 2 * width_;
}

bool ColumnViewport::fitsInOneRow(TextIndex line) const {
    // Most lines fit: shaped once, the run that tells so is the one their row draws.
    const std::u16string& text = lineText(line);
    std::unique_ptr<ShapedRun> whole = shaper_.shape(text);
    noteAdvance(*whole, static_cast<TextIndex>(text.size()));
    if (whole->width() > width_) return false;
    runUnits_ += text.size();
    // Stored under start 0, where shaped looks for the line's first piece. A line that proves too
    // wide leaves nothing behind but its mean advance.
    runs_.emplace(RunKey{line, 0}, KeptRun{std::move(whole), text.size()});
    return true;
}

void ColumnViewport::noteAdvance(const ShapedRun& run, TextIndex units) const {
    if (units > 0) averageAdvance_ = run.width() / static_cast<double>(units);
}

// Each call does one step from the last known piece, and returns true even when that step only
// completes the line. Loops over it end because a complete line returns false.
bool ColumnViewport::extend(TextIndex line, LineShape& shape) const {
    if (shape.complete) return false;
    const std::u16string& text = lineText(line);
    const auto length = static_cast<TextIndex>(text.size());
    // A copy, because the push_back calls below may move the vector's elements.
    const Piece last = shape.pieces.back();
    const std::size_t before = shape.pieces.size();
    if (wrapsLines_ && last.start == 0 && length <= kChunkUnits && mayFitInOneRow(length) &&
        fitsInOneRow(line)) {
        shape.complete = true;
    } else if (wrapsLines_) {
        // The last row found is still open, as more text may fit in it, so the next call breaks
        // again from its start. If a chunk from 0 to 2048 gives rows at 0, 900 and 1800, the next
        // chunk runs from 1800 to 3848 at most.
        const TextIndex end = PieceEnd(text, last.start, last.start + kChunkUnits);
        std::vector<TextIndex> starts =
            shaper_.rowStarts(Mid(text, last.start, end - last.start), width_);
        // A row as long as the piece, which no width should hold, ends with it.
        if (end < length && starts.size() < 2) starts = {0, end - last.start};
        for (std::size_t row = 1; row < starts.size(); ++row) {
            // A start at the text's end would make an empty row.
            if (starts[row] <= 0 || last.start + starts[row] >= length) continue;
            shape.pieces.push_back({last.start + starts[row], last.row + static_cast<int>(row), 0});
        }
        // Once the chunk reached the end of the line, the last row is no longer open.
        shape.complete = end == length;
    } else {
        // Unwrapped pieces are all in row 0, side by side. A line of 2500 units without blanks or
        // marks gets pieces at 0, 1024 and 2048, and the third call finds its end and its width.
        const TextIndex end = PieceEnd(text, last.start, last.start + kPieceUnits);
        const auto found = runs_.find({line, last.start});
        // The first piece is kept, as the one a line shows while nothing is scrolled across;
        // the others are measured only, as most of them are off screen.
        const double width = found != runs_.end() ? found->second.run->width()
                             : last.start == 0
                                 ? shaped(line, 0, end).width()
                                 : shaper_.shape(Mid(text, last.start, end - last.start))->width();
        if (end == length) {
            shape.complete = true;
            shape.width = last.x + width;
        } else {
            shape.pieces.push_back({end, 0, static_cast<float>(last.x + width)});
        }
    }
    pieceCount_ += shape.pieces.size() - before;
    return true;
}

// When this returns, the end of the piece holding `column` is known, as shaped needs.
void ColumnViewport::extendPast(TextIndex line, LineShape& shape, TextIndex column) const {
    while (shape.pieces.back().start <= column && extend(line, shape)) {
    }
}

// Takes the piece before the first one that starts after `column`. With starts 0, 900 and 1800,
// column 899 is in piece 0 and column 900 in piece 1; the piece at 0 ensures there is one for any
// column from 0 on.
std::size_t ColumnViewport::pieceAt(TextIndex line, LineShape& shape, TextIndex column) const {
    extendPast(line, shape, column);
    const auto after =
        std::upper_bound(shape.pieces.begin(), shape.pieces.end(), column,
                         [](TextIndex value, const Piece& piece) { return value < piece.start; });
    return static_cast<std::size_t>(after - shape.pieces.begin()) - 1;
}

// For the last known piece this gives the line's end, which is right only when the line is
// complete; callers extend the shape first.
TextIndex ColumnViewport::pieceEnd(TextIndex line, const LineShape& shape,
                                   std::size_t index) const {
    return index + 1 < shape.pieces.size() ? shape.pieces[index + 1].start
                                           : static_cast<TextIndex>(lineText(line).size());
}

// Some callers ignore the result and call this to have the pieces up to `row` found.
bool ColumnViewport::hasRow(TextIndex line, int row) const {
    LineShape& shape = shapeOf(line);
    while (shape.pieces.back().row < row && extend(line, shape)) {
    }
    return shape.pieces.back().row >= row;
}

// Lays the line out to its end, so on a long wrapped line this costs far more than hasRow.
int ColumnViewport::rowCount(TextIndex line) const {
    LineShape& shape = shapeOf(line);
    while (extend(line, shape)) {
    }
    return shape.pieces.back().row + 1;
}

RowPlace ColumnViewport::rowOf(TextPosition position) const {
    LineShape& shape = shapeOf(position.line);
    return {position.line, shape.pieces[pieceAt(position.line, shape, position.column)].row};
}

// Leaves `row` as it was when there is no next one, so callers can stop on false and use it as the
// last row.
bool ColumnViewport::nextRow(RowPlace& row) const {
    if (hasRow(row.line, row.row + 1)) {
        ++row.row;
    } else if (row.line + 1 < text_.lineCount()) {
        row = {row.line + 1, 0};
    } else {
        return false;
    }
    return true;
}

bool ColumnViewport::previousRow(RowPlace& row) const {
    return StepToPreviousRow(row, [this](TextIndex line) { return rowCount(line); });
}

int ColumnViewport::rowsInView() const {
    // A height of 100 with rows of 30 gives 3; the partial fourth row is not counted. The inner
    // bound keeps a row height of 0 from dividing.
    return std::max(1, static_cast<int>(height_ / std::max(1.0, shaper_.rowHeight())));
}

int ColumnViewport::pageRows() const { return std::max(1, rowsInView() - 1); }

RowPlace ColumnViewport::topShowingAtBottom(RowPlace bottom) const {
    RowPlace top = bottom;
    for (int shown = 1; shown < rowsInView() && previousRow(top); ++shown) {
    }
    return top;
}

// Kept because finding it lays out the last line in full and steps back a screen. Whatever changes
// row counts or the height has to reset it.
RowPlace ColumnViewport::lastTop() const {
    if (!lastTop_) {
        const TextIndex lastLine = text_.lineCount() - 1;
        lastTop_ = topShowingAtBottom({lastLine, rowCount(lastLine) - 1});
    }
    return *lastTop_;
}

// The line is clamped first so that the row lookups below ask for a line that exists. Callers that
// change the layout must have dropped lastTop_ by now, or the bound is the old one.
void ColumnViewport::setTop(RowPlace top) {
    top.line = std::clamp<TextIndex>(top.line, 0, text_.lineCount() - 1);
    top = std::min(top, lastTop());
    // An edit may have left the line at the top with fewer rows than before.
    if (top.row > 0 && !hasRow(top.line, top.row)) top.row = rowCount(top.line) - 1;
    top_ = top;
}

void ColumnViewport::scrollRows(long long rows) {
    RowPlace top = top_;
    // Of the two loops only the one matching the sign of `rows` runs; a step past either end stops
    // it early.
    for (long long step = 0; step < rows && top < lastTop() && nextRow(top); ++step) {
    }
    for (long long step = 0; step > rows && previousRow(top); --step) {
    }
    setTop(top);
}

void ColumnViewport::scrollToBarLine(TextIndex line) {
    setTop(line >= lastTop().line ? lastTop() : RowPlace{line, 0});
}

std::optional<int> ColumnViewport::rowsBelowTop(RowPlace row) const {
    if (row < top_) return std::nullopt;
    RowPlace at = top_;
    // One more than the whole rows, for the part of a row the bottom may show.
    for (int below = 0; below <= rowsInView(); ++below) {
        // With 3 whole rows in view the answers run from 0 to 3, where 3 is the partly shown row.
        // ensureVisible counts that one as out of view.
        if (at == row) return below;
        if (!nextRow(at)) return std::nullopt;
    }
    return std::nullopt;
}

void ColumnViewport::ensureVisible(TextPosition position) {
    RowPlace top = top_;
    const RowPlace target = rowOf(position);
    if (target < top_) {
        top = target;
    } else if (const std::optional<int> below = rowsBelowTop(target);
               !below || *below >= rowsInView()) {
        // Walking back from the target puts it in the last whole row.
        top = topShowingAtBottom(target);
    }
    setTop(top);
    if (wrapsLines_) return;
    const double x = xOf(position);
    // Noted before left_ moves, so that the horizontal range reaches the caret and a later setLeft
    // does not pull the view back.
    noteWidth(std::max(x, lineWidth(position.line)));
    if (x < left_) {
        left_ = std::floor(x);
    } else if (x > left_ + width_) {
        // Rounds toward keeping the caret in view: at x 250.4 and width 200, left_ becomes 51 and
        // the caret stands at 199.4.
        left_ = std::ceil(x - width_);
    }
}

ColumnViewport::Bar ColumnViewport::verticalBar() const {
    // Positions are lines, as a total of rows would need each wrapped line broken to its end.
    return {lastTop().line, rowsInView(), top_.line};
}

ColumnViewport::Bar ColumnViewport::horizontalBar() const {
    const auto page = static_cast<long long>(width_);
    if (wrapsLines_) return {0, page, 0};
    return {std::max(0LL, static_cast<long long>(std::ceil(widest_ - width_))), page,
            static_cast<long long>(left_)};
}

void ColumnViewport::setLeft(double left) {
    // The same range as horizontalBar's maximum. The inner bound of 0 keeps the clamp's limits in
    // order when the widest line is narrower than the area.
    left_ = wrapsLines_ ? 0 : std::clamp(left, 0.0, std::max(0.0, std::ceil(widest_ - width_)));
}

void ColumnViewport::noteWidth(double width) const { widest_ = std::max(widest_, width); }

ColumnLayout::Row ColumnViewport::rowAt(TextPosition position) const {
    LineShape& shape = shapeOf(position.line);
    if (!wrapsLines_) {
        return {0, static_cast<TextIndex>(lineText(position.line).size()), false};
    }
    const std::size_t index = pieceAt(position.line, shape, position.column);
    return {shape.pieces[index].start, pieceEnd(position.line, shape, index),
            index + 1 < shape.pieces.size()};
}

double ColumnViewport::xOf(TextPosition position) const {
    LineShape& shape = shapeOf(position.line);
    const std::size_t index = pieceAt(position.line, shape, position.column);
    const Piece& piece = shape.pieces[index];
    const ShapedRun& run =
        shaped(position.line, piece.start, pieceEnd(position.line, shape, index));
    // In a wrapped row piece.x is 0; unwrapped, it adds the pieces to the left.
    return piece.x + run.xOf(position.column - piece.start);
}

TextPosition ColumnViewport::positionInRow(RowPlace row, double x) const {
    LineShape& shape = shapeOf(row.line);
    std::size_t index = 0;
    if (wrapsLines_) {
        hasRow(row.line, row.row);
        // Wrapped lines have one piece for each row, so the row number is the index. The bound
        // covers a row the line does not have.
        index = std::min(static_cast<std::size_t>(row.row), shape.pieces.size() - 1);
        // The row's end must be known.
        if (index + 1 == shape.pieces.size()) extend(row.line, shape);
    } else {
        // Finds pieces until one starts beyond `x`, which also fixes the end of the piece under
        // it.
        while (shape.pieces.back().x <= x && extend(row.line, shape)) {
        }
        while (index + 1 < shape.pieces.size() && shape.pieces[index + 1].x <= x) ++index;
    }
    const Piece& piece = shape.pieces[index];
    const TextIndex end = pieceEnd(row.line, shape, index);
    const TextIndex column = piece.start + shaped(row.line, piece.start, end).columnAt(x - piece.x);
    const bool wrapped = wrapsLines_ && index + 1 < shape.pieces.size();
    // A wrapped row's end is the same column as the next row's start, and pieceAt gives it to the
    // next row.
    if (!wrapped || column < end) return {row.line, column};
    const std::u16string& text = lineText(row.line);
    // Steps over a whole surrogate pair: in a row of units 900 to 1800, a pair in the last two
    // gives column 1798, any other last unit 1799.
    const bool pair = end - piece.start >= 2 &&
                      IsLowSurrogate(text[static_cast<std::size_t>(end - 1)]) &&
                      IsHighSurrogate(text[static_cast<std::size_t>(end - 2)]);
    return {row.line, end - (pair ? 2 : 1)};
}

std::optional<TextPosition> ColumnViewport::rowsAway(TextPosition position, int rows,
                                                     double x) const {
    RowPlace row = rowOf(position);
    for (int step = 0; step < std::abs(rows); ++step) {
        if (!(rows > 0 ? nextRow(row) : previousRow(row))) return std::nullopt;
    }
    return positionInRow(row, x);
}

TextPosition ColumnViewport::positionAt(double x, double y) const {
    RowPlace row = top_;
    const double rowHeight = std::max(1.0, shaper_.rowHeight());
    // A point above the area counts as in the top row, and one below the text as in its last row.
    // With rows of 20, y 70 is 3 rows below the top.
    for (auto below = static_cast<long long>(std::floor(std::max(0.0, y) / rowHeight));
         below > 0 && nextRow(row); --below) {
    }
    // positionInRow measures from the row's left edge, so the scrolled distance is added.
    return positionInRow(row, x + left_);
}

double ColumnViewport::lineWidth(TextIndex line) const {
    if (wrapsLines_) return width_;
    LineShape& shape = shapeOf(line);
    if (shape.complete) return shape.width;
    const Piece& last = shape.pieces.back();
    const auto length = static_cast<double>(lineText(line).size());
    // Extends the mean advance of the measured part over the rest: a piece at unit 1024 and x 8192
    // in a line of 5000 units gives 8192 + 3976 * 8 = 40000. Before any piece is measured, half
    // the row height stands for a unit.
    const double advance =
        last.start > 0 ? last.x / static_cast<double>(last.start) : shaper_.rowHeight() / 2;
    return last.x + (length - static_cast<double>(last.start)) * advance;
}

std::vector<ColumnViewport::VisibleRow> ColumnViewport::visibleRows() const {
    std::vector<VisibleRow> rows;
    const double rowHeight = std::max(1.0, shaper_.rowHeight());
    RowPlace row = top_;
    // Includes a row cut off at the bottom: a height of 100 with rows of 30 gives tops at 0, 30,
    // 60 and 90.
    for (double y = 0; y < height_; y += rowHeight) {
        LineShape& shape = shapeOf(row.line);
        if (wrapsLines_) {
            // Looks for the row after this one, since this row's end is not settled until that
            // start is found or the line is complete.
            hasRow(row.line, row.row + 1);
            const auto index = static_cast<std::size_t>(row.row);
            rows.push_back({row, shape.pieces[index].start, pieceEnd(row.line, shape, index), y});
        } else {
            rows.push_back({row, 0, static_cast<TextIndex>(lineText(row.line).size()), y});
        }
        if (!nextRow(row)) break;
    }
    if (!wrapsLines_) {
        // Drawing is what widens the horizontal range, so a bar read before this call does not yet
        // count lines that just came into view.
        for (const VisibleRow& shown : rows) noteWidth(lineWidth(shown.place.line));
    }
    return rows;
}

std::vector<ColumnViewport::VisiblePiece> ColumnViewport::visiblePieces(
    const VisibleRow& row) const {
    const TextIndex line = row.place.line;
    LineShape& shape = shapeOf(line);
    if (wrapsLines_) return {{&shaped(line, row.start, row.end), row.start, row.end, 0}};
    const double right = left_ + width_;
    // Stops once a piece starts at or past the right edge, so each piece drawn below has its final
    // end, and shape.width is used only for a complete line.
    while (shape.pieces.back().x < right && extend(line, shape)) {
    }
    std::vector<VisiblePiece> pieces;
    for (std::size_t index = 0; index < shape.pieces.size(); ++index) {
        const Piece& piece = shape.pieces[index];
        if (piece.x >= right) break;
        const double pieceRight =
            index + 1 < shape.pieces.size() ? shape.pieces[index + 1].x : shape.width;
        if (pieceRight < left_) continue;
        const TextIndex end = pieceEnd(line, shape, index);
        // The pointer outlives the shaping of further pieces, as growing runs_ does not move its
        // elements.
        pieces.push_back({&shaped(line, piece.start, end), piece.start, end, piece.x - left_});
    }
    return pieces;
}

}  // namespace kobrana::column
