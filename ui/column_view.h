#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QMenu>
#include <QMetaMethod>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTextCharFormat>
#include <QTextLayout>
#include <memory>
#include <optional>

#include "column/column_editor.h"
#include "column/column_viewport.h"
#include "listing/command/line_source.h"
#include "ui/column_key_bindings.h"
#include "ui/column_model.h"
#include "ui/qt_line_shaper.h"

class QMimeData;

namespace kobrana::ui {

class ColumnMimeData;

/// An editable text column of many lines. The lines come from a line source and stay there; the
/// user's edits are kept beside it, and only the rows on screen are laid out, each line as a
/// left-to-right paragraph. Lines wrap at the width unless wrapping is turned off, and a wrapped
/// line still counts as one line. The vertical scroll bar counts lines; the horizontal one moves
/// lines that do not wrap.
///
/// Offsets count UTF-16 units over the whole text, with the lines joined by one '\n' each and no
/// '\n' after the last line.
///
/// A thin layer over the column model and its viewport: the model edits and moves, the viewport
/// places the rows, and this view shapes and paints them and answers the keyboard, the mouse,
/// input methods, the clipboard, drags and accessibility tools. Its heading, the accessible
/// name, names its saved file.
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
    /// While a listing is still being written into it, the column is only read.
    void setReadOnly(bool readOnly) { editor_.setReadOnly(readOnly); }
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
    bool wrapsLines() const { return viewport_.wrapsLines(); }
    void setWrapsLines(bool wraps);

    /// The context menu with the editing commands, enabled as they can act; the caller owns it.
    /// An entry chosen closes the menu before its command runs, also when a tool activates it.
    QMenu* createContextMenu();
    /// The context menu while it is open, or nullptr.
    QMenu* openContextMenu() const { return openMenu_; }

    /// The first line on screen, and the row of it that stands at the top.
    qsizetype firstVisibleLine() const { return viewport_.top().line; }
    int firstVisibleRow() const { return viewport_.top().row; }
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
    /// The user asked to save all three columns in one table (全部保存为 CSV… or Ctrl+Shift+S).
    void saveAllAsked();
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
    // What the model hears.
    void replacing(TextPosition from, TextPosition to, std::u16string_view inserted) override;
    void replaced(TextPosition from, TextPosition to, std::u16string_view inserted,
                  column::TextIndex linesBefore) override;
    void steppingThroughHistory() override;
    void steppedThroughHistory() override;
    void caretOrSelectionMoved(CaretPlace before) override;

    // What the model asks of the layout.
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

    /// A line's text as the model holds it, kept by the viewport while it lays the line out.
    QString lineText(qsizetype line) const;

    // Geometry: the viewport's text area lies within the margins.
    qreal lineWidth() const;
    int visibleHeight() const;
    /// Where the text's left edge stands in the viewport: moved by the horizontal scroll bar when
    /// lines do not wrap.
    qreal textLeft() const;
    qreal rowHeight() const { return shaper_.rowHeight(); }
    TextPosition positionAt(QPointF viewportPoint) const;
    QRectF rectAt(TextPosition position, qreal width) const;
    /// The caret as it stands in its line's layout, after any text being composed.
    TextPosition caretInLayout() const;
    /// Shows the viewport's top and its scroll across in the bars, and repaints.
    void showViewport();
    void ensureVisible(TextPosition position);
    void updateScrollBars();
    /// What every row of one paint is drawn with.
    struct RowPaint {
        QPainter& painter;
        QRect clip;
        QBrush highlight;
        QTextCharFormat selected;
        int caretWidth = 1;
    };
    void paintRow(const RowPaint& paint, const column::ColumnViewport::VisibleRow& row) const;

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
    QtLineShaper shaper_{font()};
    column::ColumnViewport viewport_{editor_.text(), shaper_};
    // What an edit is replacing, kept for textEdited while anyone listens.
    qsizetype editedAt_ = 0;
    QString removed_;
    // The text before a step of the history, to lay out again only what the step changed.
    std::optional<ColumnText> beforeStep_;
    // What this view offers as the primary selection, while the clipboard keeps it.
    QPointer<ColumnMimeData> primarySelection_;
    QPointer<QMenu> openMenu_;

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
