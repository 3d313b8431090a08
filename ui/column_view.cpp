/*
 * Shows an editable text column, standing between Qt and two models: the editor, which holds text,
 * caret and selection, and the viewport, which lays lines out in rows and knows what is scrolled
 * into view. An edit is bracketed by replacing() and replaced(), a history step by
 * steppingThroughHistory() and steppedThroughHistory(); the first of each pair keeps what the
 * second needs. After a change the viewport is told first, then the scroll bars, then listeners.
 * Text being composed by an input method is in the viewport's layout but not in the editor's text,
 * so columns are converted between the two.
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
#include <limits>
#include <utility>

#include "ui/column_accessible.h"
#include "ui/column_mime_data.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kobrana::ui {

namespace {

// Space between the frame and the text, as in Qt's own text widgets.
constexpr qreal kMargin = 4;
// glibc keeps freed heap for reuse, so the memory of a large listing would stay with the process
// after a smaller one replaced it. Trimming walks the whole heap, so the three columns cleared in
// a row ask for it once, and it runs when the window next handles its events, which during a
// listing is while the scan reads on its own threads.
void ReturnFreedMemoryToSystemSoon() {
#if defined(__GLIBC__)
    // A plain flag without a lock, so this must be called on the window's thread.
    static bool pending = false;
    if (std::exchange(pending, true)) return;
    QTimer::singleShot(0, [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

}  // namespace

ColumnView::ColumnView(QWidget* parent) : QAbstractScrollArea(parent) {
    installColumnAccessibility();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // Always shown, so that a bar coming or going never changes the width the lines wrap at.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(fontMetrics().averageCharWidth() * 4);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the view no input method events, and no text could be
    // composed in it.
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    updateScrollBars();
}

ColumnView::~ColumnView() = default;

void ColumnView::clear() {
    // The selection on offer has its own copy of the text, which shares the lines. It must let go
    // of them too, or they would outlive the clearing and the trim at the end would not get their
    // memory back.
    if (primarySelection_) primarySelection_->detach();
    editor_.clear();
    reset();
    ReturnFreedMemoryToSystemSoon();
}

void ColumnView::appendLines(std::shared_ptr<const LineSource> lines) {
    if (lines->lineCount() == 0) return;
    const bool wasEmpty = editor_.text().isEmpty();
    // Read before the append changes it. For an empty text this would count the one empty line
    // that the source replaces, which is why that case goes through reset() instead.
    const qsizetype linesBefore = editor_.text().lineCount();
    editor_.appendSource(std::move(lines));
    // Lines added after those shown leave the view where it is.
    if (wasEmpty) {
        reset();
        return;
    }
    viewport_.linesAppended(linesBefore);
    updateScrollBars();
    emit textReset();
}

void ColumnView::reset() {
    viewport_.reset();
    updateScrollBars();
    emit textReset();
}

// An empty text still has one empty line in the model; callers are told 0.
qsizetype ColumnView::lineCount() const {
    return editor_.text().isEmpty() ? 0 : editor_.text().lineCount();
}

QString ColumnView::text() const {
    return ToQString(editor_.text().text({}, editor_.text().end()));
}

void ColumnView::setText(const QString& text) {
    editor_.replace({}, editor_.text().end(), ToUtf16(text), column::ColumnEditor::EditKind::Other);
}

qsizetype ColumnView::characterCount() const { return editor_.text().characterCount(); }

// An end before the start gives an empty range at the start: 7 and 3 read from 7 to 7.
// replaceRange() differs, as it puts the two in order and replaces 3 to 7.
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

// The range leaves out the line break: a line "abc" that starts at offset 10 gives 10 and 13.
// lineText() leaves out text being composed, so the length agrees with the editor's offsets.
QPair<qsizetype, qsizetype> ColumnView::lineRangeAt(qsizetype offset) const {
    const TextPosition position = editor_.text().positionAt(offset);
    const qsizetype start = editor_.text().offsetOf({position.line, 0});
    return {start, start + lineText(position.line).size()};
}

QRect ColumnView::characterRect(qsizetype offset) const {
    const TextPosition position = editor_.text().positionAt(offset);
    // Stands in where the next place gives no width: at the end of a line and for the last
    // character of a wrapped row. In a row ending at column 10, column 8 is measured; column 9 is
    // measured only when the row is not wrapped.
    qreal width = fontMetrics().averageCharWidth();
    const column::ColumnLayout::Row row = viewport_.rowAt(position);
    // The last character of a wrapped row: the next place is on the row below.
    if (position.column + 1 < row.end || (position.column < row.end && !row.wrapped)) {
        // In right-to-left text the next place lies further left, which makes the difference
        // negative.
        width =
            std::abs(viewport_.xOf({position.line, position.column + 1}) - viewport_.xOf(position));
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

void ColumnView::cut() {
    // With nothing selected the clipboard keeps what it holds.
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

int ColumnView::rowCount(qsizetype line) const { return viewport_.rowCount(line); }

// Runs while the text still has what is about to go, and keeps it with its offset for replaced()
// to announce. When announces() says no, the copy is spared, which matters when a whole column is
// replaced.
void ColumnView::replacing(TextPosition from, TextPosition to, std::u16string_view) {
    if (!announces(&ColumnView::textEdited)) return;
    editedAt_ = editor_.text().offsetOf(from);
    removed_ = ToQString(editor_.text().text(from, to));
}

void ColumnView::replaced(TextPosition from, TextPosition to, std::u16string_view inserted,
                          column::TextIndex linesBefore) {
    viewport_.linesChanged(from.line, to.line, linesBefore);
    updateScrollBars();
    if (announces(&ColumnView::textEdited)) {
        // The exchange empties removed_, so a large removed text is not held until the next edit.
        emit textEdited(editedAt_, std::exchange(removed_, QString()), ToQString(inserted));
    }
}

// steppedThroughHistory() reads this copy without checking that it is there, so it must be
// preceded by this call every time.
void ColumnView::steppingThroughHistory() { beforeStep_ = editor_.text(); }

void ColumnView::steppedThroughHistory() {
    // Only the lines the step changed are laid out again; the copy of the text before it shares
    // the lines, so keeping it costs little.
    const ColumnText before = *std::exchange(beforeStep_, std::nullopt);
    const ColumnText& after = editor_.text();
    const ColumnText::Change change = before.changeTo(after);
    // The changed lines are numbered as they stood before the step, and the line count is the old
    // one too.
    viewport_.linesChanged(change.from.line, change.to.line, before.lineCount());
    updateScrollBars();
    if (announces(&ColumnView::textEdited)) {
        // The texts agree up to `from`, so its offset is the same in both. The removed text ends
        // at `to` in the old text, the inserted one at `toInOther` in the new.
        emit textEdited(before.offsetOf(change.from),
                        ToQString(before.text(change.from, change.to)),
                        ToQString(after.text(change.from, change.toInOther)));
    }
}

void ColumnView::caretOrSelectionMoved(CaretPlace before) {
    const TextPosition caret = editor_.caret();
    // Text being composed stands at the caret: the line it left is laid out again without it.
    if (!preedit_.isEmpty() && before.caret != caret) {
        viewport_.setComposition(caret, std::u16string(ToUtf16(preedit_)));
        // The rows the composition took moved with it, perhaps from under the top of the view.
        updateScrollBars();
    }
    viewport_.trim();
    ensureVisible(caret);
    // Starts the blinking afresh with the caret showing, so that it does not vanish while it is
    // being moved.
    restartBlinking();
    viewport()->update();
    if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    if (caret != before.caret && announces(&ColumnView::caretMoved)) {
        emit caretMoved(caretOffset());
    }
    // A bare caret takes its anchor along, so a change of the ends alone is not enough: going from
    // column 5 to 6 with nothing selected emits nothing. Collapsing a selection does emit, as
    // there was one before.
    const bool hadSelection = before.anchor != before.caret;
    if ((hadSelection || hasSelection()) &&
        (before.anchor != editor_.anchor() || before.caret != caret)) {
        emit selectionChanged();
        offerPrimarySelection();
    }
}

// The caller owns the result; putOnClipboard() passes it to the clipboard, which takes it over.
// The bytes are made at once, unlike those of the primary selection.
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
    // A selection that was just collapsed leaves the earlier offer standing, so it can still be
    // pasted elsewhere.
    if (!clipboard->supportsSelection() || !hasSelection()) return;
    // The clipboard takes ownership of the data; the member is kept so that clear() can detach it.
    primarySelection_ = new ColumnMimeData(editor_.text(), selectionStart(), selectionEnd());
    clipboard->setMimeData(primarySelection_, QClipboard::Selection);
}

void ColumnView::pasteFrom(const QMimeData* data) {
    // Data that is missing or holds no text leaves the selection as it is, rather than replacing
    // it with nothing.
    if (data == nullptr || !data->hasText()) return;
    editor_.replace(selectionStart(), selectionEnd(), ToUtf16(data->text()),
                    column::ColumnEditor::EditKind::Other);
}

QString ColumnView::lineText(qsizetype line) const {
    // The viewport's text of the caret's line holds the composition, which the model's does not.
    if (!preedit_.isEmpty() && line == editor_.caret().line) {
        return ToQString(editor_.text().line(line));
    }
    return ToQString(viewport_.lineText(line));
}

qreal ColumnView::lineWidth() const {
    // Never below 1, even when the view is narrower than its margins: a viewport 300 wide leaves
    // 292 for text, one 6 wide leaves 1.
    return std::max<qreal>(1, viewport()->width() - 2 * kMargin);
}

int ColumnView::visibleHeight() const {
    return std::max(1, viewport()->height() - static_cast<int>(2 * kMargin));
}

// Where a line's left edge lies in the viewport; it is negative once scrolled across: 4 − 100 =
// −96 at a scroll of 100.
qreal ColumnView::textLeft() const { return kMargin - viewport_.left(); }

void ColumnView::setWrapsLines(bool wraps) {
    // The column commands set all three views at once, so a view that already wraps as asked
    // returns before any layout work.
    if (wraps == wrapsLines()) return;
    viewport_.setWrapsLines(wraps);
    updateScrollBars();
    ensureVisible(editor_.caret());
}

TextPosition ColumnView::positionAt(QPointF viewportPoint) const {
    TextPosition found =
        viewport_.positionAt(viewportPoint.x() - kMargin, viewportPoint.y() - kMargin);
    // A point over the text being composed stands for the caret.
    const TextPosition caret = editor_.caret();
    // Columns past the caret are shifted back by the composition's length. With the caret at 5 and
    // 3 units composed, layout column 7 gives 5 and layout column 10 gives 7.
    if (!preedit_.isEmpty() && found.line == caret.line && found.column > caret.column) {
        found.column = std::max(caret.column, found.column - preedit_.size());
    }
    return editor_.clamped(found);
}

// An empty rectangle means that the row is out of view. With rows 20 high, the third row below the
// top one starts at 4 + 3 × 20 = 64.
QRectF ColumnView::rectAt(TextPosition position, qreal width) const {
    const std::optional<int> below = viewport_.rowsBelowTop(viewport_.rowOf(position));
    if (!below) return {};
    const qreal top = kMargin + *below * rowHeight();
    if (top > viewport()->height()) return {};
    return {textLeft() + viewport_.xOf(position), top, width, rowHeight()};
}

// The caret as the viewport counts columns: at column 5, with the composition's own caret at 2, it
// is 7.
TextPosition ColumnView::caretInLayout() const {
    const TextPosition caret = editor_.caret();
    return {caret.line, caret.column + (preedit_.isEmpty() ? 0 : preeditCaret_)};
}

int ColumnView::pageRows() const { return viewport_.pageRows(); }

void ColumnView::showViewport() {
    verticalScrollBar()->setValue(static_cast<int>(viewport_.top().line));
    horizontalScrollBar()->setValue(static_cast<int>(viewport_.left()));
    viewport()->update();
}

void ColumnView::scrollRows(int rows) {
    viewport_.scrollRows(rows);
    showViewport();
}

void ColumnView::ensureVisible(TextPosition position) {
    // Read before scrolling, for the comparison below. Both branches end in showViewport(), since
    // updateScrollBars() calls it last.
    const long long across = viewport_.horizontalBar().maximum;
    viewport_.ensureVisible(position);
    // Scrolling across may have met a line wider than any seen before.
    if (viewport_.horizontalBar().maximum != across) {
        updateScrollBars();
    } else {
        showViewport();
    }
}

void ColumnView::updateScrollBars() {
    const column::ColumnViewport::Bar down = viewport_.verticalBar();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(down.maximum));
    vertical->setPageStep(viewport_.pageRows());
    vertical->setSingleStep(1);
    // Lines wrap at the width, so nothing lies beside the view until wrapping is turned off.
    const column::ColumnViewport::Bar across = viewport_.horizontalBar();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setEnabled(!wrapsLines());
    horizontal->setRange(0, static_cast<int>(across.maximum));
    horizontal->setPageStep(viewport()->width());
    // Comes after the ranges are set, because a scroll bar clamps its value to the range it has at
    // that moment.
    showViewport();
}

void ColumnView::scrollContentsBy(int dx, int) {
    if (dx != 0) {
        viewport_.setLeft(horizontalScrollBar()->value());
        viewport()->update();
    }
    // The bar counts lines: moving it shows its line at the top.
    const int line = verticalScrollBar()->value();
    // showViewport() moves the bar and so leads back here. Returning when the line agrees keeps
    // the view at a lower row of a wrapped line, where scrolling to the bar's line would jump to
    // that line's start.
    if (line == viewport_.top().line) return;
    viewport_.scrollToBarLine(line);
    viewport()->update();
}

void ColumnView::paintEvent(QPaintEvent* event) {
    viewport_.trim();
    // Kept to tell whether painting met a wider line. updateScrollBars() asks for another paint,
    // so calling it without a change would make the view repaint without end.
    const column::ColumnViewport::Bar across = viewport_.horizontalBar();
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    // The column with the focus shows its selection brighter than the others do theirs.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    RowPaint paint{painter,
                   event->rect(),
                   palette().brush(group, QPalette::Highlight),
                   {},
                   style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this)};
    paint.selected.setBackground(paint.highlight);
    paint.selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    for (const column::ColumnViewport::VisibleRow& row : viewport_.visibleRows()) {
        paintRow(paint, row);
    }
    // The scroll bar learns of wider lines as they come into view.
    if (viewport_.horizontalBar() != across) updateScrollBars();
    emit painted();
}

void ColumnView::paintRow(const RowPaint& paint,
                          const column::ColumnViewport::VisibleRow& row) const {
    QPainter& painter = paint.painter;
    const qsizetype line = row.place.line;
    const TextPosition start = selectionStart();
    const TextPosition end = selectionEnd();
    const bool inSelection = hasSelection() && line >= start.line && line <= end.line;
    const qsizetype selectedFrom = line == start.line ? start.column : 0;
    const qsizetype selectedTo =
        line == end.line ? end.column : std::numeric_limits<qsizetype>::max();
    const bool composing = !preedit_.isEmpty() && line == editor_.caret().line;
    const qreal y = kMargin + row.y;
    qreal right = textLeft();
    bool reachesLineEnd = false;
    for (const column::ColumnViewport::VisiblePiece& piece : viewport_.visiblePieces(row)) {
        QList<QTextLayout::FormatRange> formats;
        // Cuts a range of line columns to this piece and counts it from the piece's start: columns
        // 15 to 40 in a piece from 10 to 20 become start 5, length 5. A range outside the piece
        // adds nothing.
        const auto add = [&](qsizetype from, qsizetype to, const QTextCharFormat& format) {
            from = std::max(from, piece.start);
            to = std::min(to, piece.end);
            if (from < to) {
                formats.append(
                    {static_cast<int>(from - piece.start), static_cast<int>(to - from), format});
            }
        };
        if (inSelection) add(selectedFrom, selectedTo, paint.selected);
        if (composing) {
            for (const QTextLayout::FormatRange& format : preeditFormats_) {
                // Composition formats count from the start of the composition, which stands at the
                // caret.
                const qsizetype at = editor_.caret().column + format.start;
                add(at, at + format.length, format.format);
            }
        }
        const QPointF origin(kMargin + piece.x, y);
        // The cast is unchecked: each run the viewport hands out must be a QtShapedRun.
        static_cast<const QtShapedRun&>(*piece.run).draw(painter, origin, formats, paint.clip);
        // Each piece overwrites both values, so after the loop they describe the last piece handed
        // out for the row.
        right = origin.x() + piece.run->width();
        reachesLineEnd = piece.end == static_cast<qsizetype>(viewport_.lineText(line).size());
    }
    if (inSelection && line < end.line && reachesLineEnd) {
        // The line break is selected too: a blank's width of highlight after the text.
        painter.fillRect(
            QRectF(right, y, fontMetrics().horizontalAdvance(QLatin1Char(' ')), rowHeight()),
            paint.highlight);
    }
    const auto drawCaret = [&](TextPosition at) {
        // A wrapped line is painted one row at a time, so comparing the line alone would draw the
        // caret on each of its rows.
        if (at.line != line || viewport_.rowOf(at) != row.place) return;
        painter.fillRect(QRectF(textLeft() + viewport_.xOf(at), y, paint.caretWidth, rowHeight()),
                         painter.pen().brush());
    };
    // Shown without focus and without blinking, unlike the text caret.
    if (dropCaret_) drawCaret(*dropCaret_);
    if (hasFocus() && caretShown_ && isEnabled()) drawCaret(caretInLayout());
}

void ColumnView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    viewport_.setSize(lineWidth(), visibleHeight());
    updateScrollBars();
}

void ColumnView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // The shaper gets the font before the viewport is told, so that lines shaped again use the
        // new one.
        shaper_.useFont(font());
        viewport_.shapesChanged();
        updateScrollBars();
    }
}

void ColumnView::restartBlinking() {
    caretShown_ = true;
    // The flash time covers one showing and one hiding, so 1000 ms gives a tick every 500. A time
    // of zero or less means no blinking, and the caret then stays shown.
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

void ColumnView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkTimer_.stop();
    // Repaints the selection in its inactive colours and removes the caret, both of which depend
    // on the focus.
    viewport()->update();
}

void ColumnView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == blinkTimer_.timerId()) {
        caretShown_ = !caretShown_;
        // Repaints just the caret's surroundings: a strip 8 wide, with 2 more on every side.
        viewport()->update(rectAt(caretInLayout(), 8).toAlignedRect().adjusted(-2, -2, 2, 2));
    } else if (event->timerId() == dragTimer_.timerId()) {
        dragScroll();
    } else if (event->timerId() == tripleClickTimer_.timerId()) {
        // The timer would go on firing until stopped, and one tick is enough here.
        tripleClickTimer_.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

}  // namespace kobrana::ui
