/*
 * Puts two labels in a status bar and sets their text, whole or shortened to the label's present
 * width. A panel's number is its index in the array, 0 or 1; at() throws for any other.
 */
#include "ui/status_panels.h"

#include <QFontMetrics>
#include <QLabel>

namespace kobrana::ui {

StatusPanels::StatusPanels(int firstPanelWidth, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    for (int panel = 0; panel < 2; ++panel) {
        panels_[panel] = new QLabel(this);
        panels_[panel]->setProperty("statusPanel", panel);
    }
    panels_[0]->setFixedWidth(firstPanelWidth);
    addWidget(panels_[0]);
    addWidget(panels_[1], 1);
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    panels_.at(panel)->setText(text);
}

QString StatusPanels::panelText(int panel) const { return panels_.at(panel)->text(); }

void StatusPanels::setElidedPanelText(int panel, const QString& text) {
    QLabel* label = panels_.at(panel);
    // Without a width there is nothing to measure against, so the text goes in whole. The label
    // keeps only the shortened text, which panelText then returns.
    const int width = label->contentsRect().width();
    label->setText(width > 0 ? label->fontMetrics().elidedText(text, Qt::ElideMiddle, width)
                             : text);
}

}  // namespace kobrana::ui
