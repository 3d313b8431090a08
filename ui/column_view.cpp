/*
 * Shows a column of text held by an editor, laying out just the lines it needs and keeping those
 * layouts in a map keyed by line index. The view's place is a line plus a wrapped row within it,
 * and painting and hit testing both walk down from there. Edits pass through the editor; the hooks
 * that follow drop stale layouts, refresh the scroll bars and then emit signals. Whoever drops
 * layouts must call updateScrollBars afterwards, because the lowest allowed top row is cached and
 * worked out from them.
 */
#include "ui/column_view.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextCharFormat>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/column_mime_data.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kobrana::ui {

namespace {

// Space between the frame and the text, as in Qt's own text widgets.
constexpr qreal kMargin = 4;
// Laid-out lines kept between paints: a few screens' worth.
constexpr std::size_t kCachedLayouts = 512;

// Needs a finished layout. Even an empty text gets one row from QTextLayout, so the index of the
// last row is valid.
qreal LayoutHeight(const QTextLayout& layout) {
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

// glibc keeps freed heap for reuse, so the memory of a large listing would stay with the process
// after a smaller one replaced it. Trimming walks the whole heap, so the three columns cleared in
// a row ask for it once, and it runs when the window next handles its events, which during a
// listing is while the scan reads on its own threads.
void ReturnFreedMemoryToSystemSoon() {
#if defined(__GLIBC__)
    // The flag has no lock, so calls must come from one thread, which also needs an event loop for
    // the timer to fire.
    static bool pending = false;
    if (std::exchange(pending, true)) return;
    QTimer::singleShot(0, [] {
        // Lowered before trimming, so a later call can queue another trim.
        pending = false;
        malloc_trim(0);
    });
#endif
}

}  // namespace

ColumnView::ColumnView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Always shown, so that a bar coming or going never changes the width the lines wrap at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines wrap at the width, so nothing lies beside the view until wrapping is turned off.
    horizontalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setEnabled(false);
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the widget no input method events, and text could not be
    // composed in it.
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Comes last because it lays out the last line, which takes the font and the viewport width.
    // It works on an empty column too, since the text then still has one empty line.
    updateScrollBars();
}

ColumnView::~ColumnView() = default;

// The object on the primary selection was built from the text about to go, so it is detached
// before the editor clears. Memory is asked back at the end, once both the text and the layouts
// have been dropped.
void ColumnView::clear() {
    if (primarySelection_) primarySelection_->detach();
    editor_.clear();
    reset();
    ReturnFreedMemoryToSystemSoon();
}

// `lines` must not be null. A source with no lines returns early, so it neither scrolls the view
// back to the top nor emits textReset.
void ColumnView::appendLines(std::shared_ptr<const LineSource> lines) {
    if (lines->lineCount() == 0) return;
    editor_.appendSource(std::move(lines));
    reset();
}

// For text replaced or extended from outside rather than edited. The layouts go before
// updateScrollBars, which would otherwise find the lowest top row from the old lines.
void ColumnView::reset() {
    top_ = {};
    horizontalScrollBar()->setRange(0, 0);
    layouts_.clear();
    updateScrollBars();
    viewport()->update();
    emit textReset();
}

// The text holds one empty line when it is empty; callers get 0 for that case.
qsizetype ColumnView::lineCount() const {
    return editor_.text().isEmpty() ? 0 : editor_.text().lineCount();
}

QString ColumnView::text() const {
    return ToQString(editor_.text().text({}, editor_.text().end()));
}

// Replaces everything through the editor as one edit, unlike clear and appendLines, which finish
// with textReset.
void ColumnView::setText(const QString& text) {
    editor_.replace({}, editor_.text().end(), ToUtf16(text), column::ColumnEditor::EditKind::Other);
}

qsizetype ColumnView::characterCount() const { return editor_.text().characterCount(); }

// A reversed range gives an empty string, since `end` is raised to `start`. replaceRange differs:
// it swaps reversed ends.
QString ColumnView::textRange(qsizetype start, qsizetype end) const {
    return ToQString(editor_.text().text(editor_.text().positionAt(start),
                                         editor_.text().positionAt(std::max(start, end))));
}

qsizetype ColumnView::caretOffset() const { return editor_.text().offsetOf(editor_.caret()); }

void ColumnView::setCaretOffset(qsizetype offset) {
    moveCaret(editor_.text().positionAt(offset), false);
}

QPair<qsizetype, qsizetype> ColumnView::selectionRange() const {
    return {editor_.text().offsetOf(selectionStart()), editor_.text().offsetOf(selectionEnd())};
}

void ColumnView::setSelectionRange(qsizetype anchor, qsizetype caret) {
    setSelection(editor_.text().positionAt(anchor), editor_.text().positionAt(caret));
}

QPair<qsizetype, qsizetype> ColumnView::lineRangeAt(qsizetype offset) const {
    const TextPosition position = editor_.text().positionAt(offset);
    const qsizetype start = editor_.text().offsetOf({position.line, 0});
    return {start, start + lineText(position.line).size()};
}

// Empty when the line is not on screen. At the end of a line no character follows, so the
// rectangle is an average character wide.
QRect ColumnView::characterRect(qsizetype offset) const {
    const TextPosition position = editor_.text().positionAt(offset);
    if (!visibleLineTop(position.line)) return {};
    const QTextLayout& layout = layoutOf(position.line);
    qreal width = fontMetrics().averageCharWidth();
    if (position.column < layout.text().size()) {
        const QTextLine row = layout.lineForTextPosition(static_cast<int>(position.column));
        // The distance between the two cursor places is taken as an absolute value because x falls
        // as the column rises in right-to-left text.
        width = std::abs(row.cursorToX(static_cast<int>(position.column + 1)) -
                         row.cursorToX(static_cast<int>(position.column)));
    }
    return rectAt(position, width).toAlignedRect();
}

qsizetype ColumnView::offsetAt(const QPoint& viewportPoint) const {
    return editor_.text().offsetOf(positionAt(viewportPoint));
}

void ColumnView::ensureOffsetVisible(qsizetype offset) {
    ensureVisible(editor_.text().positionAt(offset));
}

void ColumnView::replaceRange(qsizetype start, qsizetype end, const QString& text) {
    const ColumnText& shown = editor_.text();
    editor_.replace(shown.positionAt(std::min(start, end)), shown.positionAt(std::max(start, end)),
                    ToUtf16(text), column::ColumnEditor::EditKind::Other);
}

void ColumnView::setSelection(TextPosition anchor, TextPosition caret) {
    editor_.setSelection(anchor, caret);
}

QString ColumnView::selectedText() const {
    return ToQString(editor_.text().text(selectionStart(), selectionEnd()));
}

void ColumnView::undo() { editor_.undo(); }

void ColumnView::redo() { editor_.redo(); }

// Copies first, because the deletion takes away the text that copy reads.
void ColumnView::cut() {
    if (!hasSelection()) return;
    copy();
    deleteSelection();
}

void ColumnView::copy() {
    if (hasSelection()) putOnClipboard(selectionStart(), selectionEnd());
}

void ColumnView::copyAll() { putOnClipboard({}, editor_.text().end()); }

void ColumnView::paste() { pasteFrom(QGuiApplication::clipboard()->mimeData()); }

void ColumnView::deleteSelection() { editor_.deleteSelection(); }

void ColumnView::moveSelection(TextPosition to) { editor_.moveSelection(to); }

void ColumnView::selectAll() { editor_.selectAll(); }

int ColumnView::rowCount(qsizetype line) const { return layoutOf(line).lineCount(); }

// Runs while the old text is still in place: the offset and the removed text are taken here
// because they can't be read once the edit is done. Both wait in members until `replaced` emits
// them. The removed text is not copied when textEdited need not be announced.
void ColumnView::replacing(TextPosition from, TextPosition to, std::u16string_view) {
    if (!announces(&ColumnView::textEdited)) return;
    editedAt_ = editor_.text().offsetOf(from);
    removed_ = ToQString(editor_.text().text(from, to));
}

void ColumnView::replaced(TextPosition from, TextPosition to, std::u16string_view inserted,
                          column::TextIndex linesBefore) {
    if (editor_.text().lineCount() == linesBefore && from.line == to.line) {
        layouts_.erase(from.line);
    } else {
        layouts_.clear();
    }
    updateScrollBars();
    if (announces(&ColumnView::textEdited)) {
        emit textEdited(editedAt_, std::exchange(removed_, QString()), ToQString(inserted));
    }
}

// Keeps the text as it was before the step, to be compared afterwards. The copy shares its lines
// with the original, so it is cheap even for a long column.
void ColumnView::steppingThroughHistory() {
    if (announces(&ColumnView::textEdited)) beforeStep_ = editor_.text();
}

// A step may change several places, so the change is found by comparing whole lines and reported
// as one edit. The offset and the removed text come from the old text, the inserted text from the
// new one. Going from "a\nb" to "a\nb\nc" reports offset 3, nothing removed and "\nc" inserted.
void ColumnView::steppedThroughHistory() {
    layouts_.clear();
    updateScrollBars();
    if (const std::optional<ColumnText> before = std::exchange(beforeStep_, std::nullopt)) {
        const ColumnText& after = editor_.text();
        const ColumnText::Change change = before->changeTo(after);
        emit textEdited(before->offsetOf(change.from),
                        ToQString(before->text(change.from, change.to)),
                        ToQString(after.text(change.from, change.toInOther)));
    }
}

void ColumnView::caretOrSelectionMoved(CaretPlace before) {
    const TextPosition caret = editor_.caret();
    // Text being composed stands at the caret: the line it left is laid out again without it.
    if (!preedit_.isEmpty() && before.caret.line != caret.line) {
        layouts_.erase(before.caret.line);
        layouts_.erase(caret.line);
        // The rows the composition took moved with it, perhaps from under the top of the view.
        updateScrollBars();
    }
    // No layout reference is held at this point; ensureVisible lays out again what it needs.
    trimLayouts();
    ensureVisible(caret);
    restartBlinking();
    viewport()->update();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (caret != before.caret && announces(&ColumnView::caretMoved)) {
        emit caretMoved(caretOffset());
    }
    const bool hadSelection = before.anchor != before.caret;
    // A plain caret move, with no selection before or after, is not a selection change. Losing a
    // selection is one, but offerPrimarySelection then returns early and leaves the previous offer
    // on the clipboard.
    if ((hadSelection || hasSelection()) &&
        (before.anchor != editor_.anchor() || before.caret != caret)) {
        emit selectionChanged();
        offerPrimarySelection();
    }
}

// Encodes the range to UTF-8 at once, so the result no longer depends on the column. The caller
// owns the returned object; putOnClipboard passes it on to the clipboard.
QMimeData* ColumnView::mimeDataOf(TextPosition from, TextPosition to) const {
    auto* data = new QMimeData;
    QByteArray utf8;
    editor_.text().appendUtf8(from, to, utf8);
    data->setData(PlainTextFormat(), utf8);
    return data;
}

void ColumnView::putOnClipboard(TextPosition from, TextPosition to) {
    QGuiApplication::clipboard()->setMimeData(mimeDataOf(from, to));
}

void ColumnView::offerPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection() || !hasSelection()) return;
    // setMimeData hands ownership to the clipboard. The pointer is kept so that clear can detach
    // the object from the text.
    primarySelection_ = new ColumnMimeData(editor_.text(), selectionStart(), selectionEnd());
    clipboard->setMimeData(primarySelection_, QClipboard::Selection);
}

void ColumnView::pasteFrom(const QMimeData* data) {
    if (data == nullptr || !data->hasText()) return;
    editor_.replace(selectionStart(), selectionEnd(), ToUtf16(data->text()),
                    column::ColumnEditor::EditKind::Other);
}

// Reuses a laid-out line where there is one. QTextLayout::text leaves out the text being composed,
// so both branches give the line as the editor holds it.
QString ColumnView::lineText(qsizetype line) const {
    const auto found = layouts_.find(line);
    return found != layouts_.end() ? found->second->text() : ToQString(editor_.text().line(line));
}

// Lays the line out on first use and keeps it. The reference holds until that line's entry is
// erased or the map cleared, so the cache is not trimmed here: callers may be holding another
// line's layout.
QTextLayout& ColumnView::layoutOf(qsizetype line) const {
    if (const auto found = layouts_.find(line); found != layouts_.end()) return *found->second;
    auto layout = std::make_unique<QTextLayout>(ToQString(editor_.text().line(line)), font());
    QTextOption option;
    // Paths have no blanks to break at, so a long one breaks wherever it meets the edge.
    option.setWrapMode(wrapsLines_ ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    if (!preedit_.isEmpty() && line == editor_.caret().line) {
        const auto at = static_cast<int>(editor_.caret().column);
        layout->setPreeditArea(at, preedit_);
        QList<QTextLayout::FormatRange> formats = preeditFormats_;
        // The stored formats count from the start of the composed text, the layout's from the
        // start of the line. With the caret at column 5, a format starting at 2 moves to 7.
        for (QTextLayout::FormatRange& format : formats) format.start += at;
        layout->setFormats(formats);
    }
    const qreal width = lineWidth();
    layout->beginLayout();
    qreal y = 0;
    // createLine returns an invalid row once the text is used up. Each row is placed below the one
    // before it, so y is measured from the top of the line, not of the view.
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        // Rows are spaced with the font's leading, as in Qt's plain text editor.
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        row.setPosition({0, y});
        y += row.height();
    }
    layout->endLayout();
    return *layouts_.emplace(line, std::move(layout)).first->second;
}

void ColumnView::trimLayouts() const {
    // Only between steps that hold no layout, so that none is dropped while in use.
    if (layouts_.size() > kCachedLayouts) layouts_.clear();
}

// The viewport less a margin on both sides: 800 pixels leave 792. At least 1, so that a tiny view
// still gives the layout a width to work with.
qreal ColumnView::lineWidth() const {
    return std::max<qreal>(1, viewport()->width() - 2 * kMargin);
}

qreal ColumnView::textLeft() const {
    return kMargin - (wrapsLines_ ? 0 : horizontalScrollBar()->value());
}

// The old horizontal range and row counts mean nothing in the other mode, so the range, the
// layouts and the row within the top line start over. The top line itself stays unless the caret
// has to be brought into view.
void ColumnView::setWrapsLines(bool wraps) {
    if (wraps == wrapsLines_) return;
    wrapsLines_ = wraps;
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, 0);
    bar->setEnabled(!wraps);
    layouts_.clear();
    top_.row = 0;
    updateScrollBars();
    ensureVisible(editor_.caret());
    viewport()->update();
}

void ColumnView::widenHorizontalRange(qreal width) {
    if (wrapsLines_) return;
    QScrollBar* bar = horizontalScrollBar();
    const int needed = static_cast<int>(std::ceil(width + 2 * kMargin)) - viewport()->width();
    if (needed > bar->maximum()) bar->setRange(0, needed);
    bar->setPageStep(viewport()->width());
}

// Does nothing while lines wrap. The range is widened before the bar moves, because setValue
// clamps to the range. Unwrapped lines have one row, so row 0 holds the position.
void ColumnView::ensureHorizontallyVisible(TextPosition position) {
    if (wrapsLines_) return;
    const QTextLayout& layout = layoutOf(position.line);
    widenHorizontalRange(layout.maximumWidth());
    const qreal x = layout.lineAt(0).cursorToX(static_cast<int>(position.column));
    QScrollBar* bar = horizontalScrollBar();
    const qreal shown = lineWidth();
    if (x < bar->value()) {
        bar->setValue(static_cast<int>(x));
    } else if (x > bar->value() + shown) {
        bar->setValue(static_cast<int>(std::ceil(x - shown)));
    }
}

qreal ColumnView::rowHeight(Row row) const { return layoutOf(row.line).lineAt(row.row).height(); }

qreal ColumnView::rowTop(Row row) const { return layoutOf(row.line).lineAt(row.row).y(); }

ColumnView::Row ColumnView::rowOf(TextPosition position) const {
    const QTextLayout& layout = layoutOf(position.line);
    const QTextLine row = layout.lineForTextPosition(static_cast<int>(position.column));
    // A column the layout can't place counts as being on the last row.
    return {position.line, row.isValid() ? row.lineNumber() : layout.lineCount() - 1};
}

bool ColumnView::nextRow(Row& row) const {
    return column::StepToNextRow(row, editor_.text().lineCount(),
                                 [this](qsizetype line) { return layoutOf(line).lineCount(); });
}

bool ColumnView::previousRow(Row& row) const {
    return column::StepToPreviousRow(row,
                                     [this](qsizetype line) { return layoutOf(line).lineCount(); });
}

int ColumnView::visibleHeight() const {
    return std::max(1, viewport()->height() - static_cast<int>(2 * kMargin));
}

// The lowest row that may stand at the top, so that the last screen is filled. Kept until
// updateScrollBars resets it, as finding it lays out a screen of lines.
ColumnView::Row ColumnView::lastTop() const {
    if (lastTop_) return *lastTop_;
    const qsizetype lastLine = editor_.text().lineCount() - 1;
    lastTop_ = topShowingAtBottom({lastLine, layoutOf(lastLine).lineCount() - 1});
    return *lastTop_;
}

// Climbs from `bottom` while the rows still fit. With a height of 100 and rows of 16, six rows
// take 96 and a seventh would make 112, so the top is five rows above `bottom`. A row taller than
// the view is its own top.
ColumnView::Row ColumnView::topShowingAtBottom(Row bottom) const {
    const int height = visibleHeight();
    Row top = bottom;
    qreal used = rowHeight(bottom);
    for (Row above = top; previousRow(above); top = above) {
        used += rowHeight(above);
        if (used > height) break;
    }
    return top;
}

// Visits lines from the top one until the view is full or `visit` returns false. The y passed is
// the top of the whole line, which is above the view when the line's first rows are scrolled off:
// with 16 pixel rows and top row 2 it is 4 - 32 = -28.
template <typename Visit>
void ColumnView::forEachVisibleLine(Visit visit) const {
    qreal y = kMargin - rowTop(top_);
    const int bottom = viewport()->height();
    for (qsizetype line = top_.line; line < editor_.text().lineCount() && y < bottom; ++line) {
        const QTextLayout& layout = layoutOf(line);
        if (!visit(line, layout, y)) return;
        y += LayoutHeight(layout);
    }
}

std::optional<qreal> ColumnView::visibleLineTop(qsizetype line) const {
    std::optional<qreal> top;
    forEachVisibleLine([&](qsizetype visible, const QTextLayout&, qreal y) {
        if (visible == line) top = y;
        // Lines come in rising order, so the walk can end at the wanted one.
        return visible < line;
    });
    return top;
}

// Each row passed is recorded before its lower edge is tested, so a point below the text yields
// the last row shown, and a point above it the top row.
TextPosition ColumnView::positionAt(QPointF viewportPoint) const {
    TextPosition found{top_.line, 0};
    forEachVisibleLine([&](qsizetype line, const QTextLayout& layout, qreal y) {
        for (int i = line == top_.line ? top_.row : 0; i < layout.lineCount(); ++i) {
            const QTextLine row = layout.lineAt(i);
            found = {line, row.xToCursor(viewportPoint.x() - textLeft())};
            if (viewportPoint.y() < y + row.y() + row.height()) return false;
        }
        return true;
    });
    // A point over the text being composed stands for the caret.
    const TextPosition caret = editor_.caret();
    if (!preedit_.isEmpty() && found.line == caret.line && found.column > caret.column) {
        // Takes the composed text out of the layout's column. With the caret at 5 and three
        // characters being composed, column 7 becomes 5 and column 10 becomes 7.
        found.column = std::max(caret.column, found.column - preedit_.size());
    }
    return editor_.clamped(found);
}

// `position` is a column in the layout, where composed text counts; caretInLayout gives the caret
// in those terms. Empty when the row lies outside the viewport.
QRectF ColumnView::rectAt(TextPosition position, qreal width) const {
    const std::optional<qreal> top = visibleLineTop(position.line);
    if (!top) return {};
    const QTextLayout& layout = layoutOf(position.line);
    QTextLine row = layout.lineForTextPosition(static_cast<int>(position.column));
    if (!row.isValid()) row = layout.lineAt(layout.lineCount() - 1);
    const QRectF rect(textLeft() + row.cursorToX(static_cast<int>(position.column)), *top + row.y(),
                      width, row.height());
    if (rect.bottom() < 0 || rect.top() > viewport()->height()) return {};
    return rect;
}

TextPosition ColumnView::caretInLayout() const {
    const TextPosition caret = editor_.caret();
    return {caret.line, caret.column + (preedit_.isEmpty() ? 0 : preeditCaret_)};
}

// One row less than fits, so that a page step keeps a row in common with the last: 400 pixels at a
// spacing of 16 give 24.
int ColumnView::pageRows() const {
    return std::max(1, visibleHeight() / std::max(1, fontMetrics().lineSpacing()) - 1);
}

// Scrolling ends here. Limiting to lastTop comes first, since after lines were removed the old top
// line may no longer exist and rowCount would lay it out.
void ColumnView::setTop(Row top) {
    top = std::min(top, lastTop());
    // An edit may have left the line at the top with fewer rows than before.
    top.row = std::min(top.row, rowCount(top.line) - 1);
    // Set before the bar moves: setValue calls scrollContentsBy, which returns when the line
    // already matches. Otherwise it would put the view back on row 0 of the line.
    top_ = top;
    verticalScrollBar()->setValue(static_cast<int>(top_.line));
    viewport()->update();
}

// Positive goes down, negative up, and one of the two loops runs. The steps are taken on a copy,
// so the view moves once.
void ColumnView::scrollRows(int rows) {
    Row top = top_;
    for (int i = 0; i < rows && top < lastTop() && nextRow(top); ++i) {
    }
    for (int i = 0; i > rows && previousRow(top); --i) {
    }
    setTop(top);
}

// Scrolls as little as needed: a row above the view becomes the top row, one below it the bottom
// row, and one already in view moves nothing.
void ColumnView::ensureVisible(TextPosition position) {
    ensureHorizontallyVisible(position);
    const Row target = rowOf(position);
    if (target < top_) {
        setTop(target);
        return;
    }
    const int height = visibleHeight();
    qreal y = -rowTop(top_);
    // Stops once past the height, so a jump to a distant line does not lay out all the lines
    // between.
    for (qsizetype line = top_.line; line < target.line && y <= height; ++line) {
        y += LayoutHeight(layoutOf(line));
    }
    if (y <= height && y + rowTop(target) + rowHeight(target) <= height) return;
    // Below the screen: show it on the bottom row.
    setTop(topShowingAtBottom(target));
}

// Call after a change to the text, the layouts or the size. lastTop is worked out anew before the
// range is set, because a shrinking range moves the bar and scrollContentsBy then relies on it.
// The closing setTop pulls the top row back within the new limits.
void ColumnView::updateScrollBars() {
    lastTop_.reset();
    const Row last = lastTop();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(last.line));
    bar->setPageStep(pageRows());
    bar->setSingleStep(1);
    setTop(top_);
}

void ColumnView::scrollContentsBy(int dx, int) {
    if (dx != 0) viewport()->update();
    // The bar counts lines: moving it shows its line at the top.
    const int line = verticalScrollBar()->value();
    if (line == top_.line) return;
    // At the bar's end the last screen shows, even when it starts within a wrapped line.
    setTop(line == verticalScrollBar()->maximum() ? lastTop() : Row{line, 0});
}

void ColumnView::paintEvent(QPaintEvent* event) {
    trimLayouts();
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    // The column with the focus shows its selection brighter than the others do theirs.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QBrush highlight = palette().brush(group, QPalette::Highlight);
    QTextCharFormat selected;
    selected.setBackground(highlight);
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const TextPosition start = selectionStart();
    const TextPosition end = selectionEnd();
    const bool caretShown = hasFocus() && caretShown_ && isEnabled();
    const int caretWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this);
    forEachVisibleLine([&](qsizetype line, const QTextLayout& layout, qreal y) {
        const QPointF origin(textLeft(), y);
        // Lines scrolled into view may be wider than those met so far, so the range is brought up
        // to date while painting.
        widenHorizontalRange(layout.maximumWidth());
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && line >= start.line && line <= end.line) {
            const qsizetype from = line == start.line ? start.column : 0;
            const qsizetype to = line == end.line ? end.column : layout.text().size();
            selections.append({static_cast<int>(from), static_cast<int>(to - from), selected});
            if (line < end.line) {
                // The line break is selected too: a blank's width of highlight after the text.
                const QTextLine last = layout.lineAt(layout.lineCount() - 1);
                painter.fillRect(
                    QRectF(origin.x() + last.naturalTextRect().right(), y + last.y(),
                           fontMetrics().horizontalAdvance(QLatin1Char(' ')), last.height()),
                    highlight);
            }
        }
        layout.draw(&painter, origin, selections, event->rect());
        if (dropCaret_ && line == dropCaret_->line) {
            layout.drawCursor(&painter, origin, static_cast<int>(dropCaret_->column), caretWidth);
        }
        if (caretShown && line == editor_.caret().line) {
            // The layout includes the text being composed, so the caret is drawn at its place
            // inside that text.
            layout.drawCursor(&painter, origin, static_cast<int>(caretInLayout().column),
                              caretWidth);
        }
        return true;
    });
    emit painted();
}

// Wrapping depends on the width alone, so a change of height keeps the layouts. The scroll bars
// are refreshed either way, as the page and the last top row follow the height.
void ColumnView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (lineWidth() != layoutWidth_) {
        layoutWidth_ = lineWidth();
        layouts_.clear();
    }
    updateScrollBars();
}

void ColumnView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        layouts_.clear();
        // The top line may wrap into a different number of rows now, so the old row would point at
        // other text.
        top_.row = 0;
        updateScrollBars();
    }
}

// Shows the caret at once, so that it stays visible while it moves. The flash time covers both the
// shown and the hidden phase, hence the half; with 0 or less the caret stays lit without blinking.
void ColumnView::restartBlinking() {
    caretShown_ = true;
    const int interval = QApplication::cursorFlashTime() / 2;
    if (hasFocus() && interval > 0) {
        blinkTimer_.start(interval, this);
    } else {
        blinkTimer_.stop();
    }
}

void ColumnView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    viewport()->update();
}

// Painting leaves the caret out without focus, so the timer has nothing to toggle. The repaint
// also switches the selection to its inactive colour.
void ColumnView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkTimer_.stop();
    viewport()->update();
}

void ColumnView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        // Repaints a small area around the caret instead of the whole view on each blink.
        viewport()->update(rectAt(caretInLayout(), 8).toAlignedRect().adjusted(-2, -2, 2, 2));
    } else if (event->timerId() == dragTimer_.timerId()) {
        dragScroll();
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        // Stopped at its first tick, so the timer acts as a single time limit.
        tripleClickTimer_.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

}  // namespace kobrana::ui
