#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "column/column_layout.h"
#include "column/column_text.h"
#include "column/line_shaper.h"
#include "column/row_place.h"

namespace kobrana::column {

/// What a column shows of its text: the row at the top, the scroll ranges, the rows a page
/// moves, wrapping, and where each place stands on screen. Coordinates are those of the text
/// area, whose top left corner shows the top row's left edge when nothing is scrolled across.
///
/// Lines are laid out by the window's LineShaper in pieces of a few thousand units, and only
/// where asked: the rows of a long wrapped line are found a piece at a time from its start, and
/// a line that does not wrap is shaped only around the part in view. The pieces shaped, the
/// rows found and the lines' texts are kept for the next paint, up to bounds that hold a few
/// screens, so a line of megabytes costs no more memory than its rows' starts.
class ColumnViewport {
  public:
    /// `text` and `shaper` must outlive the viewport.
    ColumnViewport(const ColumnText& text, const LineShaper& shaper);

    /// Units of a piece shaped at once; a long row is drawn as pieces side by side.
    static constexpr TextIndex kPieceUnits = 1024;

    // What the window tells.
    /// The text area's size; lines wrap at `width`.
    void setSize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }
    bool wrapsLines() const { return wrapsLines_; }
    /// Turns wrapping on or off, keeping the top line at the top.
    void setWrapsLines(bool wraps);
    /// The font or the style changed: every line is laid out again, the top line kept.
    void shapesChanged();
    /// The whole text was replaced: back to its start.
    void reset();
    /// Lines [first, last] changed and the text had `linesBefore` lines before.
    void linesChanged(TextIndex first, TextIndex last, TextIndex linesBefore);
    /// Lines came after the `linesBefore` there were, whose last may have been the empty line of
    /// an empty text; the view stays where it is.
    void linesAppended(TextIndex linesBefore);
    /// Text being composed at `at`, shown as part of its line, or none.
    void setComposition(std::optional<TextPosition> at, std::u16string text);
    /// Drops what is kept when it has grown past its bounds; between steps that hold no piece.
    void trim();

    // Rows.
    RowPlace top() const { return top_; }
    /// Shows `top` at the top, or the last screen when that comes first.
    void setTop(RowPlace top);
    /// The top row of the last screen, which shows the last row at its bottom.
    RowPlace lastTop() const;
    /// Scrolls by `rows` rows, down when positive, within the text.
    void scrollRows(long long rows);
    /// Where the vertical bar's line `line` puts the top: that line, and at the bar's end the
    /// last screen, even when it starts within a wrapped line.
    void scrollToBarLine(TextIndex line);
    /// Whole rows the text area holds, at least 1.
    int rowsInView() const;
    /// Rows a page moves: the screen but one row, so that a row of the one before stays in view.
    int pageRows() const;
    int rowCount(TextIndex line) const;
    RowPlace rowOf(TextPosition position) const;
    bool nextRow(RowPlace& row) const;
    bool previousRow(RowPlace& row) const;
    /// The top row of a screen whose last row is `bottom`, or the first row when less fills it.
    RowPlace topShowingAtBottom(RowPlace bottom) const;
    /// How many rows below the top `row` stands, when it is in view, a part of a row included.
    std::optional<int> rowsBelowTop(RowPlace row) const;
    /// Scrolls so that `position` is in view: the least, down to the bottom row or up to the top.
    void ensureVisible(TextPosition position);

    /// A scroll bar: positions from 0 to `maximum`, `page` of them in view.
    struct Bar {
        long long maximum = 0;
        long long page = 0;
        long long position = 0;
        bool operator==(const Bar&) const = default;
    };
    /// The vertical bar counts lines: its end shows the last screen.
    Bar verticalBar() const;
    /// The horizontal bar counts pixels across the widest line seen; none when lines wrap.
    Bar horizontalBar() const;
    /// How far the text is scrolled across; 0 when lines wrap.
    double left() const { return left_; }
    void setLeft(double left);

    // Places.
    /// The row of its line that `position` stands in, as the model's moves ask.
    ColumnLayout::Row rowAt(TextPosition position) const;
    /// The place nearest to `x` in the row `rows` rows below `position`'s (above when negative),
    /// or nothing when the text ends first.
    std::optional<TextPosition> rowsAway(TextPosition position, int rows, double x) const;
    /// Where the caret at `position` stands across its row, from the row's left edge.
    double xOf(TextPosition position) const;
    /// The place nearest to `x` across row `row`; in a row that wrapped, before its last
    /// character at most, so that the caret stays in the row.
    TextPosition positionInRow(RowPlace row, double x) const;
    /// The place nearest to a point of the text area.
    TextPosition positionAt(double x, double y) const;
    /// The width of `line`'s widest row; a long line's is estimated past the part shaped so far.
    double lineWidth(TextIndex line) const;
    /// A line's text as shown, with any composition; valid until the next change or trim.
    const std::u16string& lineText(TextIndex line) const;

    /// A row in view: its place, units [start, end) of its line, and its top.
    struct VisibleRow {
        RowPlace place;
        TextIndex start = 0;
        TextIndex end = 0;
        double y = 0;
    };
    /// The rows in view, from the top.
    std::vector<VisibleRow> visibleRows() const;
    /// A piece of a row shaped, units [start, end) of its line, its left edge at `x` in the
    /// text area.
    struct VisiblePiece {
        const ShapedRun* run = nullptr;
        TextIndex start = 0;
        TextIndex end = 0;
        double x = 0;
    };
    /// The pieces of `row` that lie across the text area, from the left.
    std::vector<VisiblePiece> visiblePieces(const VisibleRow& row) const;

  private:
    /// A piece of a line: where it starts, the row it is in, and its left edge in the row.
    struct Piece {
        TextIndex start = 0;
        int row = 0;
        float x = 0;
    };
    /// What is known of a line's layout: its pieces from the start, as far as they were asked.
    struct LineShape {
        std::vector<Piece> pieces;
        bool complete = false;
        /// The row's width, once the last piece is shaped.
        double width = 0;
    };

    LineShape& shapeOf(TextIndex line) const;
    /// Whether a line of `length` units might fit in the width, for all that is known.
    bool mayFitInOneRow(TextIndex length) const;
    /// Whether the whole of `line`, a short one, fits in the width.
    bool fitsInOneRow(TextIndex line) const;
    void noteAdvance(const ShapedRun& run, TextIndex units) const;
    /// Finds the line's next pieces; false when it has all of them.
    bool extend(TextIndex line, LineShape& shape) const;
    /// Finds pieces until one starts past `column`, or the one holding it is the last, or the
    /// line is complete.
    void extendPast(TextIndex line, LineShape& shape, TextIndex column) const;
    /// Index of the piece that `column` stands in; at a wrapped row's end, the next row's.
    std::size_t pieceAt(TextIndex line, LineShape& shape, TextIndex column) const;
    TextIndex pieceEnd(TextIndex line, const LineShape& shape, std::size_t index) const;
    const ShapedRun& shaped(TextIndex line, TextIndex start, TextIndex end) const;
    /// Whether `row` of `line` exists, finding its pieces when need be.
    bool hasRow(TextIndex line, int row) const;
    /// The first and past-the-last piece of `row`; the row must exist.
    std::pair<std::size_t, std::size_t> piecesOfRow(TextIndex line, int row) const;
    void forgetLine(TextIndex line);
    void forgetAll();
    void noteWidth(double width) const;

    const ColumnText& text_;
    const LineShaper& shaper_;
    double width_ = 1;
    double height_ = 1;
    bool wrapsLines_ = true;
    RowPlace top_;
    double left_ = 0;
    mutable double widest_ = 0;
    /// The mean width of a unit in the last run shaped.
    mutable double averageAdvance_ = 0;
    std::optional<TextPosition> compositionAt_;
    std::u16string composition_;
    mutable std::optional<RowPlace> lastTop_;
    mutable std::unordered_map<TextIndex, std::u16string> texts_;
    mutable std::size_t textUnits_ = 0;
    mutable std::unordered_map<TextIndex, LineShape> shapes_;
    mutable std::size_t pieceCount_ = 0;
    struct RunKey {
        TextIndex line;
        TextIndex start;
        bool operator==(const RunKey&) const = default;
    };
    struct RunKeyHash {
        std::size_t operator()(const RunKey& key) const {
            return std::hash<TextIndex>()(key.line * 1'000'003 + key.start);
        }
    };
    struct KeptRun {
        std::unique_ptr<ShapedRun> run;
        std::size_t units = 0;
    };
    mutable std::unordered_map<RunKey, KeptRun, RunKeyHash> runs_;
    mutable std::size_t runUnits_ = 0;
};

/// Where a piece of `text` that starts at `from` should end, at most `limit` units on: after a
/// path separator or a blank near the limit when there is one, and never within a character's
/// surrogate pair or before a combining mark.
TextIndex PieceEnd(std::u16string_view text, TextIndex from, TextIndex limit);

}  // namespace kobrana::column
