/*
 * Carries a search from the field to the column's selection, the field's colour and the match
 * count. Typing, the case box, the buttons and the filtered keys all end in find(), which hands
 * the column's content and current selection to session_ and gives the answer to showFound(). That
 * selects the match and starts the count, which countTimer_ then continues in slices. openFor()
 * must have set column_ first; without one, find() does nothing. An edit or reset of the column
 * drops the session's state through forgetMatch().
 */
#include "ui/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/column_view.h"
#include "ui/utf8_text.h"

namespace kobrana::ui {
namespace {

// Return on the main keys and Enter on the keypad are different Qt keys, so both map to the one
// Return.
form::FindBarKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return form::FindBarKey::Return;
        case Qt::Key_F3:
            return form::FindBarKey::F3;
        case Qt::Key_Escape:
            return form::FindBarKey::Escape;
        default:
            return form::FindBarKey::Other;
    }
}

// Returns the same pointer with its own type, so that a control can be named inside the
// constructor's initializer list.
template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

FindBar::FindBar(QWidget* parent)
    : QWidget(parent),
      field_(Named(new QLineEdit(this), "FindField")),
      previous_(Named(new QPushButton(Utf8Text(form::kFindPreviousCaption), this), "FindPrevious")),
      next_(Named(new QPushButton(Utf8Text(form::kFindNextCaption), this), "FindNext")),
      matchCase_(
          Named(new QCheckBox(Utf8Text(form::kFindMatchCaseCaption), this), "FindMatchCase")),
      count_(Named(new QLabel(this), "FindCount")),
      close_(Named(new QToolButton(this), "FindClose")) {
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    close_->setToolTip(Utf8Text(form::kFindCloseName));
    close_->setAccessibleName(Utf8Text(form::kFindCloseName));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    // In a dialog, an auto-default button would be clicked by Return, which here belongs to the
    // field's key handling.
    for (QPushButton* button : {previous_, next_}) button->setAutoDefault(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 0);
    row->addWidget(field_, 1);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(matchCase_);
    row->addWidget(count_, 1);
    row->addWidget(close_);

    // Starting at the selection's start lets a match grow in place: with "ab" selected, typing "c"
    // can select "abc" there.
    connect(field_, &QLineEdit::textEdited, this,
            [this] { find(column::FindDirection::FromSelectionStart); });
    connect(matchCase_, &QCheckBox::toggled, this,
            [this] { find(column::FindDirection::FromSelectionStart); });
    connect(next_, &QPushButton::clicked, this, &FindBar::findNext);
    connect(previous_, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(close_, &QToolButton::clicked, this, &FindBar::closeBar);
    // A zero interval fires once the waiting events are handled, so typing and painting come
    // between two slices.
    countTimer_.setInterval(0);
    connect(&countTimer_, &QTimer::timeout, this, &FindBar::countSome);
    // Hidden explicitly, since a child widget otherwise appears together with its parent.
    hide();
}

void FindBar::openFor(ColumnView* column) {
    // Reopening for the same column keeps its connections, session and count. For another one the
    // old connections go first, or edits in the former column would still clear this one's match.
    if (column != column_) {
        disconnect(edited_);
        disconnect(reset_);
        column_ = column;
        // What the count and the match stood for may be gone once the text changes.
        edited_ = connect(column, &ColumnView::textEdited, this, &FindBar::forgetMatch);
        reset_ = connect(column, &ColumnView::textReset, this, &FindBar::forgetMatch);
        forgetMatch();
    }
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void FindBar::closeBar() {
    countTimer_.stop();
    hide();
    // column_ is a QPointer and turns null if the column is destroyed while the bar is open.
    if (column_) column_->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext() { find(column::FindDirection::Forward); }

void FindBar::findPrevious() { find(column::FindDirection::Backward); }

QString FindBar::countText() const { return count_->text(); }

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt marks keypad keys with a modifier of their own. Left in, it would make a plain keypad
    // Enter count as pressed with a further modifier; without it, Shift with keypad Enter passes
    // true for Shift and false for the rest.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return form::PressFindBarKey(*this, KeyOf(key->key()), modifiers.testFlag(Qt::ShiftModifier),
                                 (modifiers & ~Qt::ShiftModifier) != Qt::NoModifier);
}

void FindBar::find(column::FindDirection direction) {
    countTimer_.stop();
    if (!column_) return;
    // The caret may stand before the anchor, so the two are put in order: a selection dragged from
    // offset 9 back to 4 is passed as 4, 9.
    const TextPosition anchor = column_->anchorPosition();
    const TextPosition caret = column_->caretPosition();
    showFound(session_.find(column_->content(), field_->text().toStdString(),
                            matchCase_->isChecked(), std::min(anchor, caret),
                            std::max(anchor, caret), direction));
}

// Without a match the column keeps its selection and scroll position; only the field's look and
// the count change.
void FindBar::showFound(const std::optional<column::FoundText>& found) {
    showNotFound(session_.notFound());
    if (found) {
        // The start first, then the end with the caret, so that a match wider than the column
        // shows where it ends.
        column_->setSelection(found->start, found->end);
        column_->ensureOffsetVisible(column_->content().offsetOf(found->start));
        column_->ensureOffsetVisible(column_->content().offsetOf(found->end));
    }
    countSome();
}

void FindBar::showNotFound(bool notFound) {
    // A sheet of the field's own, which comes before the skin's, as that paints fields itself.
    const form::Colour base = form::kNotFoundBackground;
    field_->setStyleSheet(notFound ? QStringLiteral("QLineEdit { background-color: %1; }")
                                         .arg(QColor(base.red, base.green, base.blue).name())
                                   : QString());
    field_->setProperty("notFound", notFound);
    field_->setToolTip(notFound ? Utf8Text(form::kFindNotFoundTip) : QString());
}

// Makes the first slice directly from showFound(), so a short count is complete at once; while
// countFor() returns true the timer calls back here, and the text is renewed after each slice.
void FindBar::countSome() {
    if (!column_) return countTimer_.stop();
    if (session_.countFor(column_->content(), form::kFindCountSlice)) {
        countTimer_.start();
    } else {
        countTimer_.stop();
    }
    count_->setText(QString::fromStdString(session_.countText(column_->content())));
}

void FindBar::forgetMatch() {
    countTimer_.stop();
    session_.forget();
    count_->clear();
    showNotFound(false);
}

}  // namespace kobrana::ui
