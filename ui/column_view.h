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

#include "column/column_editor.h"
#include "column/row_place.h"
#include "listing/command/line_source.h"
#include "ui/column_key_bindings.h"
#include "ui/column_model.h"

class QMenu;
class QMimeData;

namespace kobrana::ui {

class ColumnMimeData;

/// An editable text column of many lines. The lines come from a line source and stay there; the
/// user's edits are kept beside it, and only the lines on screen are laid out. Lines wrap at the
/// width unless wrapping is turned off, and a wrapped line still counts as one line. The vertical
/// scroll bar counts lines; the horizontal one moves lines that do not wrap.
///
/// Offsets count UTF-16 units over the whole text, with the lines joined by one '\n' each and no
/// '\n' after the last line.
///
/// A thin layer over the column model: the model edits and moves, this view lays out and paints
/// the lines, and answers the keyboard, the mouse, input methods, the clipboard and drags.
class ColumnView : public QAbstractScrollArea,
                   private column::ColumnLayout,
                   private column::ColumnWatcher {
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
    TextPosition caretPosition() const { return editor_.caret(); }
    TextPosition anchorPosition() const { return editor_.anchor(); }
    void setSelection(TextPosition anchor, TextPosition caret);
    /// The selected text.
    QString selectedText() const;

    bool canUndo() const { return editor_.canUndo(); }
    bool canRedo() const { return editor_.canRedo(); }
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
    const ColumnText& content() const { return editor_.text(); }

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
    using Row = column::RowPlace;

    // What the model hears.
    void replacing(TextPosition from, TextPosition to, std::u16string_view inserted) override;
    void replaced(TextPosition from, TextPosition to, std::u16string_view inserted,
                  column::TextIndex linesBefore) override;
    void steppingThroughHistory() override;
    void steppedThroughHistory() override;
    void caretOrSelectionMoved(CaretPlace before) override;

    // What the model asks of the layout.
    bool readsRightToLeft(column::TextIndex line) const override;
    column::ColumnLayout::Row rowAt(TextPosition position) const override;
    std::optional<TextPosition> rowsAway(TextPosition position, int rows, double x) const override;
    double xOf(TextPosition position) const override;
    int pageRows() const override;
    void scrollRows(int rows) override;

    void reset();
    /// Whether anyone listens to `signal`, so that working out its offsets can be skipped.
    template <typename Signal>
    bool announces(Signal signal) const {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    bool hasSelection() const { return editor_.hasSelection(); }
    TextPosition selectionStart() const { return editor_.selectionStart(); }
    TextPosition selectionEnd() const { return editor_.selectionEnd(); }
    void runCommand(ColumnCommand command, bool select);
    void moveCaret(TextPosition caret, bool select) { editor_.moveCaret(caret, select); }
    /// Text typed over the selection.
    void insertTyped(const QString& text);
    /// The text from `from` to `to` as plain text for the clipboard or a drag; the caller owns it.
    QMimeData* mimeDataOf(TextPosition from, TextPosition to) const;
    void putOnClipboard(TextPosition from, TextPosition to);
    void offerPrimarySelection();
    void pasteFrom(const QMimeData* data);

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
    void setTop(Row top);
    void ensureVisible(TextPosition position);
    void updateScrollBars();

    // Caret, mouse and input method.
    void restartBlinking();
    void dragScroll();
    bool inSelection(TextPosition position) const;
    void dragSelection();
    /// Accepts a drop of text as this view's own move or copy, or as a copy from elsewhere.
    void acceptDrop(QDropEvent& event) const;
    /// Where a drop at `point` would put its text, or nothing when it may not land there.
    std::optional<TextPosition> dropPosition(const QDropEvent& event) const;

    column::ColumnEditor editor_{this};
    // What an edit or a step of the history is replacing, kept for textEdited while anyone
    // listens.
    qsizetype editedAt_ = 0;
    QString removed_;
    std::optional<ColumnText> beforeStep_;
    // What this view offers as the primary selection, while the clipboard keeps it.
    QPointer<ColumnMimeData> primarySelection_;
    Row top_;
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> layouts_;
    // Worked out when first asked for; updateScrollBars forgets it whenever rows may have changed.
    mutable std::optional<Row> lastTop_;
    qreal layoutWidth_ = 0;
    bool wrapsLines_ = true;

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
