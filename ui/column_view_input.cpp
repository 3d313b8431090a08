// The column view's answers to the keyboard, the mouse, input methods and the context menu.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "column/column_menu.h"
#include "ui/column_view.h"

namespace kobrana::ui {

namespace {

// Turns key presses, composed text, mouse gestures, drops, wheel turns and menu choices into calls
// on the editor and the viewport. Key commands and menu entries meet in runCommand, which offers
// each to the editor first; typed text goes through insertTyped, and composed text straight to the
// editor's replace. The mouse handlers turn points into text positions and share state between
// events: a left press can set selecting_ or pressedInSelection_, moves read them and the release
// clears them. Text dragged out of the selection is moved by dropEvent when it lands in this view,
// and removed by dragSelection when it was moved elsewhere.
constexpr int kWheelStep = 120;
constexpr int kDragScrollMilliseconds = 50;

// Judges a key by the first character of its text alone. Both event and keyPressEvent ask this, so
// a key kept from the window's shortcuts is one that the key press then types.
bool IsTypedText(const QKeyEvent& event) {
    const QString text = event.text();
    // front() below needs at least one character, and an unpaired surrogate would be converted to
    // a replacement character that counts as printable.
    if (text.isEmpty() || !text.isValidUtf16()) return false;
    // Whole characters, so that one beyond the first 65,536 types as well.
    const char32_t first = text.toUcs4().front();
    // Joiners and direction marks type even where a keyboard needs Control for them.
    if (QChar::category(first) == QChar::Other_Format) return true;
    // Control with Alt is AltGr on some keyboards, which types.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        return false;
    }
    // isPrint is false for private use characters, so they are let through by their category.
    // Control characters, such as the text of an unbound Escape, fail both tests.
    return QChar::isPrint(first) || QChar::category(first) == QChar::Other_PrivateUse;
}

}  // namespace

// Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead of
// triggering a shortcut, so keyPressEvent gets it next. A key that is neither a command nor text
// is left to the shortcuts.
bool ColumnView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's shortcuts must not take the keys that edit the column.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (CommandForKey(key).command != ColumnCommand::None || IsTypedText(key)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ColumnView::keyPressEvent(QKeyEvent* event) {
    // Commands are looked up before text, so a key that is both runs its command and types
    // nothing.
    const KeyCommand command = CommandForKey(*event);
    if (command.command != ColumnCommand::None) {
        runCommand(command.command, command.select);
    } else if (IsTypedText(*event)) {
        insertTyped(event->text());
    } else {
        // An ignored key press goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
}

void ColumnView::runCommand(ColumnCommand command, bool select) {
    // The editor gets this view as its layout, so that moves by row or page can ask rowAt,
    // rowsAway and the others where rows lie. It returns true for a command it carried out; what
    // remains needs the clipboard or a listener to the view's signals.
    if (editor_.run(command, select, *this)) return;
    switch (command) {
        case ColumnCommand::Copy:
            return copy();
        case ColumnCommand::Cut:
            return cut();
        case ColumnCommand::Paste:
            return paste();
        case ColumnCommand::Save:
            return emit saveAsked();
        case ColumnCommand::SaveAll:
            return emit saveAllAsked();
        case ColumnCommand::Find:
            return emit findAsked();
        case ColumnCommand::CopyAll:
            return copyAll();
        case ColumnCommand::ToggleWrapping:
            // Only asks for the opposite of the current state; the wrapping itself does not change
            // here.
            return emit wrappingAsked(!wrapsLines());
        default:
            return;
    }
}

void ColumnView::insertTyped(const QString& text) { editor_.insertTyped(ToUtf16(text)); }

column::ColumnLayout::Row ColumnView::rowAt(TextPosition position) const {
    return viewport_.rowAt(position);
}

std::optional<TextPosition> ColumnView::rowsAway(TextPosition position, int rows, double x) const {
    return viewport_.rowsAway(position, rows, x);
}

double ColumnView::xOf(TextPosition position) const { return viewport_.xOf(position); }

// Keeps the text being composed in preedit_ and the viewport, outside the editor's text, until the
// input method commits it. The commit string replaces the selection, or else the range near the
// caret that the event names.
void ColumnView::inputMethodEvent(QInputMethodEvent* event) {
    TextPosition from = selectionStart();
    TextPosition to = selectionEnd();
    if (!hasSelection() && event->replacementLength() > 0) {
        const qsizetype length = lineText(from.line).size();
        // The event gives its range relative to the caret, which is where `from` stands when
        // nothing is selected. With the caret at column 5, a start of -2 and a length of 2, `from`
        // becomes column 3 and `to` column 5. Clamping keeps both on the caret's line.
        from.column = std::clamp<qsizetype>(from.column + event->replacementStart(), 0, length);
        to.column = std::clamp<qsizetype>(from.column + event->replacementLength(), 0, length);
    }
    preedit_ = event->preeditString();
    preeditFormats_.clear();
    // The caret stands after the composed text unless a Cursor attribute below places it
    // elsewhere.
    preeditCaret_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            preeditCaret_ = attribute.start;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format =
                qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                preeditFormats_.append({attribute.start, attribute.length, format});
        }
    }
    viewport_.setComposition(editor_.caret(), std::u16string(ToUtf16(preedit_)));
    // A range that is not empty is replaced even when the commit string is empty, so composing
    // over a selection removes the selected text at once.
    if (!event->commitString().isEmpty() || from != to) {
        editor_.replace(from, to, ToUtf16(event->commitString()),
                        column::ColumnEditor::EditKind::Typing);
    } else {
        // The composition's rows count in the scroll bar as the line's own do.
        updateScrollBars();
        ensureVisible(editor_.caret());
        viewport()->update();
    }
    event->accept();
}

// Columns and surrounding text are given for the caret's line alone, not for the whole column, and
// leave out the text being composed. The cursor rectangle does count it, through caretInLayout.
QVariant ColumnView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TextPosition caret = editor_.caret();
    switch (query) {
        case Qt::ImEnabled:
            return isEnabled();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhMultiLine);
        case Qt::ImFont:
            return font();
        case Qt::ImCursorRectangle:
            // Moves the rectangle from the viewport's coordinates to those of this widget.
            return rectAt(caretInLayout(), 1).translated(viewport()->pos());
        case Qt::ImCursorPosition:
            return caret.column;
        case Qt::ImAnchorPosition: {
            const TextPosition anchor = editor_.anchor();
            if (anchor.line == caret.line) return anchor.column;
            return anchor < caret ? 0 : lineText(caret.line).size();
        }
        case Qt::ImSurroundingText:
            return lineText(caret.line);
        case Qt::ImTextBeforeCursor:
            return lineText(caret.line).left(caret.column);
        case Qt::ImTextAfterCursor:
            return lineText(caret.line).mid(caret.column);
        case Qt::ImCurrentSelection:
            return editor_.anchor().line == caret.line ? selectedText() : QString();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void ColumnView::mousePressEvent(QMouseEvent* event) {
    // A click ends a composition, as in Qt's own editors.
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
    // Worked out after the commit above, which can change the text and so what lies under the
    // pointer.
    const TextPosition at = positionAt(event->position());
    if (event->button() == Qt::LeftButton) {
        // A double click starts this timer, so a press near it while the timer runs is the third
        // click. Returning without setting selecting_ keeps a small move of the mouse from
        // changing the selected line.
        if (tripleClickTimer_.isActive() &&
            (event->position().toPoint() - tripleClickPoint_).manhattanLength() <
                QApplication::startDragDistance()) {
            tripleClickTimer_.stop();
            editor_.selectLine(at.line);
            return;
        }
        const bool extending = event->modifiers().testFlag(Qt::ShiftModifier);
        if (!extending && inSelection(at)) {
            // The selection must survive the press, as a drag may follow. mouseMoveEvent starts
            // that drag once the pointer has gone far enough; a release before then places the
            // caret instead.
            pressedInSelection_ = true;
            pressPoint_ = event->position().toPoint();
            return;
        }
        selecting_ = true;
        dragPoint_ = event->position().toPoint();
        moveCaret(at, extending);
    } else if (event->button() == Qt::MiddleButton &&
               QGuiApplication::clipboard()->supportsSelection()) {
        moveCaret(at, false);
        pasteFrom(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
    } else if (event->button() == Qt::RightButton && !hasSelection()) {
        moveCaret(at, false);
    }
}

void ColumnView::mouseMoveEvent(QMouseEvent* event) {
    if (pressedInSelection_ && event->buttons().testFlag(Qt::LeftButton)) {
        if ((event->position().toPoint() - pressPoint_).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Cleared before the drag starts, because exec takes over the mouse and the release
            // may not come to mouseReleaseEvent.
            pressedInSelection_ = false;
            dragSelection();
        }
        return;
    }
    if (!selecting_ || !event->buttons().testFlag(Qt::LeftButton)) return;
    dragPoint_ = event->position().toPoint();
    // Past the top or bottom edge the view scrolls on its own while the button is held.
    if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height()) {
        // A running timer is not started again: moves arriving faster than its interval would keep
        // putting off its tick.
        if (!dragTimer_.isActive()) dragTimer_.start(kDragScrollMilliseconds, this);
    } else {
        dragTimer_.stop();
    }
    moveCaret(positionAt(dragPoint_), true);
}

void ColumnView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (pressedInSelection_) {
        pressedInSelection_ = false;
        moveCaret(positionAt(event->position()), false);
    }
    selecting_ = false;
    dragTimer_.stop();
}

// The end is exclusive: with columns 3 to 7 of a line selected, 3 to 6 are inside and 7 is not. A
// press at the end therefore starts a new selection.
bool ColumnView::inSelection(TextPosition position) const {
    return hasSelection() && selectionStart() <= position && position < selectionEnd();
}

void ColumnView::dragSelection() {
    // Qt deletes the drag object itself, so the guarded pointer is checked after exec before its
    // target is read.
    const QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(mimeDataOf(selectionStart(), selectionEnd()));
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // A move within this view was done by its drop; a move elsewhere takes the text away here.
    const bool droppedHere = drag && (drag->target() == viewport() || drag->target() == this);
    if (action == Qt::MoveAction && !droppedHere) deleteSelection();
}

std::optional<TextPosition> ColumnView::dropPosition(const QDropEvent& event) const {
    if (!event.mimeData()->hasText()) return std::nullopt;
    const TextPosition at = positionAt(event.position());
    // Text dragged from this view cannot land within itself.
    if (event.source() == this && inSelection(at)) return std::nullopt;
    return at;
}

void ColumnView::acceptDrop(QDropEvent& event) const {
    if (event.source() == this) {
        event.acceptProposedAction();
        return;
    }
    // Text from elsewhere is copied: told of a move, its source would delete what was dragged.
    if (!event.possibleActions().testFlag(Qt::CopyAction)) {
        event.ignore();
        return;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

void ColumnView::dragEnterEvent(QDragEnterEvent* event) {
    // Only the format is checked, not the position: a drag of this view's own text starts inside
    // the selection, and refusing the enter event would stop the move events that find a valid
    // place.
    if (event->mimeData()->hasText()) {
        acceptDrop(*event);
    } else {
        event->ignore();
    }
}

void ColumnView::dragMoveEvent(QDragMoveEvent* event) {
    dropCaret_ = dropPosition(*event);
    viewport()->update();
    if (dropCaret_) {
        acceptDrop(*event);
    } else {
        event->ignore();
    }
}

void ColumnView::dragLeaveEvent(QDragLeaveEvent*) {
    dropCaret_.reset();
    viewport()->update();
}

void ColumnView::dropEvent(QDropEvent* event) {
    dropCaret_.reset();
    viewport()->update();
    const std::optional<TextPosition> at = dropPosition(*event);
    if (!at) {
        event->ignore();
        return;
    }
    acceptDrop(*event);
    // acceptDrop refuses text from elsewhere that its source offers only to move.
    if (!event->isAccepted()) return;
    if (event->source() == this && event->dropAction() == Qt::MoveAction) {
        moveSelection(*at);
    } else {
        // Clears the selection first, so that the text goes in at the drop and does not replace
        // what was selected.
        moveCaret(*at, false);
        pasteFrom(event->mimeData());
    }
}

void ColumnView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    editor_.selectWordAt(positionAt(event->position()));
    tripleClickPoint_ = event->position().toPoint();
    tripleClickTimer_.start(QApplication::doubleClickInterval(), this);
}

void ColumnView::dragScroll() {
    const int rowHeight = std::max(1, static_cast<int>(this->rowHeight()));
    const int y = dragPoint_.y();
    const int below = y - viewport()->height();
    // Scrolls faster the further the pointer is outside. With rows 20 pixels high, 1 pixel above
    // the top gives -1 row and 45 pixels above gives -3; 45 pixels below the bottom gives 3.
    scrollRows(y < 0 ? -1 + y / rowHeight : 1 + below / rowHeight);
    // Taken after scrolling and pulled back to the nearest edge, so the selection grows over the
    // rows that just came into view.
    const QPoint inside(dragPoint_.x(), std::clamp(y, 0, viewport()->height() - 1));
    moveCaret(positionAt(inside), true);
}

void ColumnView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers().testFlag(Qt::ControlModifier) || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Collects small turns until they make a whole step. Three turns of 50 add up to 150, which
    // gives one step and leaves 30. Division truncates toward zero, so -150 likewise gives -1 and
    // leaves -30.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / kWheelStep;
    wheelRemainder_ -= steps * kWheelStep;
    // The wheel moves by rows, so a long wrapped line scrolls through smoothly.
    scrollRows(-steps * QApplication::wheelScrollLines());
    event->accept();
}

QMenu* ColumnView::createContextMenu() {
    auto* menu = new QMenu(this);
    // The formats alone tell, so that a large clipboard is not fetched for a right click.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const bool clipboardHasText = clipboard != nullptr && clipboard->hasText();
    for (const column::MenuEntry& entry :
         column::ContextMenu(editor_, clipboardHasText, wrapsLines())) {
        if (entry.caption.empty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(ToQString(entry.caption));
        // A shortcut of the action's own, rather than after a tab in its text, so that tools read
        // the entry's name without it; it is shown beside the entry, and acts only in the menu.
        if (entry.shortcut) {
            action->setShortcut(KeySequenceOf(*entry.shortcut));
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setShortcutVisibleInContextMenu(true);
        }
        action->setEnabled(entry.enabled);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(*entry.checked);
        }
        // Copied, because the action can be triggered long after the loop's entry is gone.
        const ColumnCommand command = entry.command;
        // Qt calls slots in the order they were connected, so this connection must stay ahead of
        // the next for the menu to close before the command runs.
        connect(action, &QAction::triggered, menu, &QMenu::close);
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command, false); });
    }
    return menu;
}

void ColumnView::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createContextMenu());
    // Set before exec, which emits aboutToShow and so runs the lambda that reads it. It becomes
    // null by itself when the menu is destroyed.
    openMenu_ = menu.get();
    connect(menu.get(), &QMenu::aboutToShow, this, [this] {
        // Tools that keep the tree learn that the column has the menu as a child now.
        if (!QAccessible::isActive() || !openMenu_) return;
        QAccessibleEvent shown(openMenu_.data(), QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&shown);
    });
    menu->exec(event->globalPos());
}

}  // namespace kobrana::ui
