#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QMetaMethod>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <unordered_map>

#include "listing/line_source.h"
#include "ui/column_key_bindings.h"
#include "ui/column_model.h"

class QMenu;
class QMimeData;

namespace kobrana::ui {

class ColumnMimeData;

/// The text of a column together with where its caret and selection anchor stand.
struct ColumnState {
    ColumnText text;
    TextPosition anchor;
    TextPosition caret;
};

/// An editable text column of many lines. The lines come from a line source and stay there; the
/// user's edits are kept beside it, and only the lines on screen are laid out. Lines wrap at the
/// width unless wrapping is turned off, and a wrapped line still counts as one line. The vertical
/// scroll bar counts lines; the horizontal one moves lines that do not wrap.
///
/// Offsets count UTF-16 units over the whole text, with the lines joined by one '\n' each and no
/// '\n' after the last line.
class ColumnView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    explicit ColumnView(QWidget* parent = nullptr);
    ~ColumnView() override;

    /// Empties the column and forgets its undo history.
    void clear();
    /// Shows the lines of `lines` after what the column already shows. Starts a new history.
    void appendLines(std::shared_ptr<const LineSource> lines);
    /// Lines the column holds after any edits: 0 when its text is empty.
    qsizetype lineCount() const;
    /// The whole text; for tests and small columns.
    QString text() const;
    /// Replaces the whole text, as one step of the undo history.
    void setText(const QString& text);

    /// Length of the whole text in UTF-16 units.
    qsizetype characterCount() const;
    /// The text between two offsets, `start` ≤ `end`, each clamped to the text.
    QString textRange(qsizetype start, qsizetype end) const;

    /// Where the caret stands.
    qsizetype caretOffset() const;
    /// Moves the caret to `offset` and clears the selection.
    void setCaretOffset(qsizetype offset);
    /// The selected range, start ≤ end; both equal when nothing is selected.
    QPair<qsizetype, qsizetype> selectionRange() const;
    /// Selects from `anchor` to `caret`; the caret ends at `caret`.
    void setSelectionRange(qsizetype anchor, qsizetype caret);
    /// Start and end offsets of the line holding `offset`, without its '\n'.
    QPair<qsizetype, qsizetype> lineRangeAt(qsizetype offset) const;

    /// The box of the character at `offset` in viewport coordinates; empty when it is off screen.
    QRect characterRect(qsizetype offset) const;
    /// The offset nearest to a point of the viewport.
    qsizetype offsetAt(const QPoint& viewportPoint) const;
    /// Scrolls so that `offset` is on screen.
    void ensureOffsetVisible(qsizetype offset);

    /// Replaces the text between two offsets by `text`, as one step of the undo history.
    void replaceRange(qsizetype start, qsizetype end, const QString& text);

    /// The caret and the selection anchor as lines and columns.
    TextPosition caretPosition() const { return state_.caret; }
    TextPosition anchorPosition() const { return state_.anchor; }
    void setSelection(TextPosition anchor, TextPosition caret);
    /// The selected text.
    QString selectedText() const;

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();
    void cut();
    void copy();
    /// Puts the whole column on the clipboard and leaves the selection alone.
    void copyAll();
    void paste();
    /// Removes the selected text.
    void deleteSelection();
    /// Moves the selected text to `to`, as one step of the history, and selects it there; as
    /// dragging it within the column does. Nothing happens when `to` lies within or at its edges.
    void moveSelection(TextPosition to);
    void selectAll();

    /// The text as the column holds it, edits included.
    const ColumnText& content() const { return state_.text; }

    /// Whether lines wrap at the column's width; they do at start.
    bool wrapsLines() const { return wrapsLines_; }
    void setWrapsLines(bool wraps);

    /// The context menu with the editing commands, enabled as they can act; the caller owns it.
    QMenu* createContextMenu();

    /// The first line on screen, and the row of it that stands at the top.
    qsizetype firstVisibleLine() const { return top_.line; }
    int firstVisibleRow() const { return top_.row; }
    /// Rows the line at `line` takes at the current width.
    int rowCount(qsizetype line) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  signals:
    /// The text changed at `position`: `removed` went, `inserted` came in its place. After an
    /// undo or redo the two cover the whole lines that differ.
    void textEdited(qsizetype position, const QString& removed, const QString& inserted);
    /// The caret moved to `offset`.
    void caretMoved(qsizetype offset);
    /// The selection changed.
    void selectionChanged();
    /// The whole text was replaced without an edit: the column was cleared or given lines.
    void textReset();
    /// The viewport finished painting.
    void painted();
    /// The user asked to save the column (保存为… or Ctrl+S).
    void saveAsked();
    /// The user asked to find text in the column (Ctrl+F).
    void findAsked();
    /// The user turned wrapping on or off (自动换行) in this column.
    void wrappingAsked(bool wraps);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    /// A row on screen: one of the rows a wrapped line takes.
    struct Row {
        qsizetype line = 0;
        int row = 0;
        auto operator<=>(const Row&) const = default;
    };

    // Text and edits.
    /// Replaces the text from `from` to `to` by `given`, whose line breaks may be of any system.
    void edit(TextPosition from, TextPosition to, const QString& given,
              ColumnHistory::EditKind kind);
    /// Undoes the last step of the history, or redoes the one undone last.
    void takeStep(bool redo);
    void reset();
    void moveCaret(TextPosition caret, bool select);
    void caretOrSelectionMoved(TextPosition oldAnchor, TextPosition oldCaret);
    /// Whether anyone listens to `signal`, so that working out its offsets can be skipped.
    template <typename Signal>
    bool announces(Signal signal) const {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    bool hasSelection() const { return state_.anchor != state_.caret; }
    TextPosition selectionStart() const { return std::min(state_.anchor, state_.caret); }
    TextPosition selectionEnd() const { return std::max(state_.anchor, state_.caret); }
    void runCommand(ColumnCommand command, bool select);
    /// Where a move takes the caret; a vertical one aims at `x` in the row it reaches.
    TextPosition movedCaret(ColumnCommand command, qreal x) const;
    /// Whether a move left or right goes on through the text, as right does in a left-to-right
    /// line and left in a right-to-left one.
    bool movesForward(ColumnCommand command) const;
    TextPosition nextPosition(TextPosition position, QTextLayout::CursorMode mode) const;
    TextPosition previousPosition(TextPosition position, QTextLayout::CursorMode mode) const;
    /// One code point back, so that Backspace takes a combining mark off and leaves its letter.
    TextPosition previousCodePoint(TextPosition position) const;
    TextPosition positionRowsAway(TextPosition position, int rows, qreal x) const;
    void deleteBy(TextPosition to, ColumnHistory::EditKind kind);
    void insertTyped(const QString& text);
    /// The text from `from` to `to` as plain text for the clipboard or a drag; the caller owns it.
    QMimeData* mimeDataOf(TextPosition from, TextPosition to) const;
    void putOnClipboard(TextPosition from, TextPosition to);
    void offerPrimarySelection();
    void pasteFrom(const QMimeData* data);
    TextPosition clamped(TextPosition position) const;

    /// A line's text, from its layout when it has one, so that asking about lines off screen
    /// lays none of them out.
    QString lineText(qsizetype line) const;

    // Layout and geometry.
    QTextLayout& layoutOf(qsizetype line) const;
    void trimLayouts() const;
    qreal lineWidth() const;
    /// Where the text's left edge stands in the viewport: moved by the horizontal scroll bar when
    /// lines do not wrap.
    qreal textLeft() const;
    /// Lets the horizontal scroll bar reach `width`, the widest line seen, never less than before.
    void widenHorizontalRange(qreal width);
    void ensureHorizontallyVisible(TextPosition position);
    qreal rowHeight(Row row) const;
    qreal rowTop(Row row) const;
    Row rowOf(TextPosition position) const;
    bool nextRow(Row& row) const;
    bool previousRow(Row& row) const;
    Row lastTop() const;
    /// The top row of a screen whose last row is `bottom`, or the first row when less fills it.
    Row topShowingAtBottom(Row bottom) const;
    int visibleHeight() const;
    /// Calls `visit(line, layout, y)` for each line on screen, from the top, with y the top of its
    /// layout in viewport coordinates; stops when `visit` returns false.
    template <typename Visit>
    void forEachVisibleLine(Visit visit) const;
    TextPosition positionAt(QPointF viewportPoint) const;
    std::optional<qreal> visibleLineTop(qsizetype line) const;
    QRectF rectAt(TextPosition position, qreal width) const;
    /// The caret as it stands in its line's layout, after any text being composed.
    TextPosition caretInLayout() const;
    qreal caretX() const;
    int pageRows() const;
    void setTop(Row top);
    void scrollRows(int rows);
    void ensureVisible(TextPosition position);
    void updateScrollBars();

    // Caret, mouse and input method.
    void restartBlinking();
    void selectWordAt(TextPosition position);
    void selectLine(qsizetype line);
    void dragScroll();
    bool inSelection(TextPosition position) const;
    void dragSelection();
    /// Accepts a drop of text as this view's own move or copy, or as a copy from elsewhere.
    void acceptDrop(QDropEvent& event) const;
    /// Where a drop at `point` would put its text, or nothing when it may not land there.
    std::optional<TextPosition> dropPosition(const QDropEvent& event) const;

    ColumnState state_;
    ColumnHistory history_;
    // What this view offers as the primary selection, while the clipboard keeps it.
    QPointer<ColumnMimeData> primarySelection_;
    Row top_;
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> layouts_;
    // Worked out when first asked for; updateScrollBars forgets it whenever rows may have changed.
    mutable std::optional<Row> lastTop_;
    qreal layoutWidth_ = 0;
    bool wrapsLines_ = true;

    // Where up and down aim, kept over a run of vertical moves.
    std::optional<qreal> verticalX_;
    QString preedit_;
    QList<QTextLayout::FormatRange> preeditFormats_;
    int preeditCaret_ = 0;

    QBasicTimer blinkTimer_;
    bool caretShown_ = true;
    QBasicTimer dragTimer_;
    QBasicTimer tripleClickTimer_;
    QPoint tripleClickPoint_;
    QPoint dragPoint_;
    bool selecting_ = false;
    // A press within the selection: a drag of it, or a click once released.
    bool pressedInSelection_ = false;
    QPoint pressPoint_;
    std::optional<TextPosition> dropCaret_;
    int wheelRemainder_ = 0;
};

}  // namespace kobrana::ui
