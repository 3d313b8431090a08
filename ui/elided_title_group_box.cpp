#include "ui/elided_title_group_box.h"

#include <QHelpEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QToolTip>

namespace kobrana::ui {

QStyleOptionGroupBox ElidedTitleGroupBox::styleOptionWithTitle(const QString& title) const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    option.text = title;
    return option;
}

QRect ElidedTitleGroupBox::titleRect(const QString& title) const {
    const QStyleOptionGroupBox option = styleOptionWithTitle(title);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
}

QString ElidedTitleGroupBox::shownTitle() const {
    // An empty title gives the indent before the title and the padding around its text; the
    // title may reach as close to the right edge as it starts from the left one.
    const QRect empty = titleRect(QString());
    const int lastColumn = width() - 1 - empty.left();
    int room = width() - 2 * empty.left() - empty.width();
    // Elided as drawn, "&&" as one '&', so that the ellipsis never splits a pair. A style may
    // measure "&&" as two characters; then the room shrinks until its rectangle fits too.
    QString shown = fontMetrics().elidedText(title(), Qt::ElideMiddle, room, Qt::TextShowMnemonic);
    for (int overshoot = titleRect(shown).right() - lastColumn; overshoot > 0 && room > 0;
         overshoot = titleRect(shown).right() - lastColumn) {
        room -= overshoot;
        shown = fontMetrics().elidedText(title(), Qt::ElideMiddle, room, Qt::TextShowMnemonic);
    }
    return shown;
}

QRect ElidedTitleGroupBox::shownTitleRect() const { return titleRect(shownTitle()); }

bool ElidedTitleGroupBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QGroupBox::event(event);
    // Tooltip requests from the controls inside, which have none of their own, come here too.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QRect title = shownTitleRect();
    if (title.contains(help->pos()) && !toolTip().isEmpty()) {
        // Tied to the title's rectangle, so that it goes once the pointer leaves the title.
        QToolTip::showText(help->globalPos(), toolTip(), this, title, toolTipDuration());
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void ElidedTitleGroupBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_GroupBox, styleOptionWithTitle(shownTitle()));
}

}  // namespace kobrana::ui
