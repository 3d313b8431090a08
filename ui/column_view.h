#pragma once

#include <QAbstractScrollArea>
#include <QPair>
#include <QRect>
#include <QString>
#include <memory>

#include "listing/line_source.h"

namespace kobrana::ui {

/// An editable text column of many lines. The lines come from a line source and stay there; the
/// user's edits are kept beside it, and only the lines on screen are laid out. Lines wrap at the
/// width, and a wrapped line still counts as one line.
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

  signals:
    /// The text changed at `position`: `removed` went, `inserted` came in its place.
    void textEdited(qsizetype position, const QString& removed, const QString& inserted);
    /// The caret moved to `offset`.
    void caretMoved(qsizetype offset);
    /// The selection changed.
    void selectionChanged();
};

}  // namespace kobrana::ui
