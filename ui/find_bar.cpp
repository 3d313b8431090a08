#include "ui/find_bar.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "ui/column_view.h"

namespace kobrana::ui {
namespace {

// Lines counted between two looks at the clock, their chunks made on several threads, and how
// long one slice of counting may take before the window handles its events again.
constexpr qsizetype kCountStep = 131072;
constexpr qint64 kCountSliceMs = 15;
// A field that found nothing turns this colour, as browsers' find bars do.
const QColor kNotFoundBase(0xff, 0xd6, 0xd6);

template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

FindBar::FindBar(QWidget* parent)
    : QWidget(parent),
      field_(Named(new QLineEdit(this), "FindField")),
      previous_(Named(new QPushButton(QStringLiteral("上一个"), this), "FindPrevious")),
      next_(Named(new QPushButton(QStringLiteral("下一个"), this), "FindNext")),
      matchCase_(Named(new QCheckBox(QStringLiteral("区分大小写"), this), "FindMatchCase")),
      count_(Named(new QLabel(this), "FindCount")),
      close_(Named(new QToolButton(this), "FindClose")) {
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    close_->setToolTip(QStringLiteral("关闭"));
    close_->setAccessibleName(QStringLiteral("关闭"));
    field_->setClearButtonEnabled(true);
    field_->installEventFilter(this);
    for (QPushButton* button : {previous_, next_}) button->setAutoDefault(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 0);
    row->addWidget(field_, 1);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(matchCase_);
    row->addWidget(count_, 1);
    row->addWidget(close_);

    connect(field_, &QLineEdit::textEdited, this, [this] { find(Direction::FromSelectionStart); });
    connect(matchCase_, &QCheckBox::toggled, this, [this] { find(Direction::FromSelectionStart); });
    connect(next_, &QPushButton::clicked, this, &FindBar::findNext);
    connect(previous_, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(close_, &QToolButton::clicked, this, &FindBar::closeBar);
    countTimer_.setInterval(0);
    connect(&countTimer_, &QTimer::timeout, this, &FindBar::countSome);
    hide();
}

void FindBar::openFor(ColumnView* column) {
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
    if (column_) column_->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext() { find(Direction::Forward); }

void FindBar::findPrevious() { find(Direction::Backward); }

QString FindBar::countText() const { return count_->text(); }

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != field_ || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    const bool plain = modifiers == Qt::NoModifier;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F3:
            if (!plain && !shift) return false;
            shift ? findPrevious() : findNext();
            return true;
        case Qt::Key_Escape:
            closeBar();
            return true;
        default:
            return false;
    }
}

void FindBar::find(Direction direction) {
    countTimer_.stop();
    if (!column_) return;
    search_.emplace(field_->text().toStdString(), matchCase_->isChecked());
    if (search_->empty()) {
        forgetMatch();
        return;
    }
    const ColumnText& text = column_->content();
    const TextPosition start = std::min(column_->anchorPosition(), column_->caretPosition());
    const TextPosition end = std::max(column_->anchorPosition(), column_->caretPosition());
    switch (direction) {
        case Direction::Forward:
            // From the end of a selected match, so the next one is another.
            return showFound(FindNext(text, *search_, end));
        case Direction::Backward:
            return showFound(FindPrevious(text, *search_, start));
        case Direction::FromSelectionStart:
            return showFound(FindNext(text, *search_, start));
    }
}

void FindBar::showFound(const std::optional<column::FoundText>& found) {
    current_ = found;
    showNotFound(!found);
    if (!found) {
        count_->setText(QStringLiteral("未找到"));
        return;
    }
    // The start first, then the end with the caret, so that a match wider than the column
    // shows where it ends.
    column_->setSelection(found->start, found->end);
    column_->ensureOffsetVisible(column_->content().offsetOf(found->start));
    column_->ensureOffsetVisible(column_->content().offsetOf(found->end));
    startCounting();
}

void FindBar::showNotFound(bool notFound) {
    // A sheet of the field's own, which comes before the skin's, as that paints fields itself.
    field_->setStyleSheet(
        notFound ? QStringLiteral("QLineEdit { background-color: %1; }").arg(kNotFoundBase.name())
                 : QString());
    field_->setProperty("notFound", notFound);
    field_->setToolTip(notFound ? QStringLiteral("未找到") : QString());
}

void FindBar::startCounting() {
    countedLines_ = 0;
    total_ = 0;
    index_.reset();
    countSome();
}

void FindBar::countSome() {
    if (!column_ || !search_ || !current_) return countTimer_.stop();
    const ColumnText& text = column_->content();
    const qsizetype lines = text.lineCount();
    QElapsedTimer clock;
    clock.start();
    while (countedLines_ < lines && clock.elapsed() < kCountSliceMs) {
        const qsizetype end = std::min(lines, countedLines_ + kCountStep);
        const qsizetype matchLine = current_->start.line;
        if (countedLines_ <= matchLine && matchLine < end) {
            total_ += CountMatches(text, *search_, countedLines_, matchLine);
            index_ = total_ + CountMatchesBefore(text, *search_, current_->start) + 1;
            total_ += CountMatches(text, *search_, matchLine, end);
        } else {
            total_ += CountMatches(text, *search_, countedLines_, end);
        }
        countedLines_ = end;
    }
    if (countedLines_ < lines) {
        countTimer_.start();
    } else {
        countTimer_.stop();
    }
    showCount();
}

void FindBar::showCount() {
    const bool done = countedLines_ >= column_->content().lineCount();
    const QString total =
        QString::number(index_ ? std::max(total_, *index_) : std::max<std::size_t>(total_, 1));
    if (!index_) {
        count_->setText(QStringLiteral("至少 %1 个").arg(total));
    } else if (done) {
        count_->setText(QStringLiteral("第 %1 个，共 %2 个").arg(*index_).arg(total));
    } else {
        count_->setText(QStringLiteral("第 %1 个，至少 %2 个").arg(*index_).arg(total));
    }
}

void FindBar::forgetMatch() {
    countTimer_.stop();
    current_.reset();
    count_->clear();
    showNotFound(false);
}

}  // namespace kobrana::ui
