#pragma once

#include <QStatusBar>
#include <QString>
#include <array>

class QLabel;

namespace kobrana::ui {

/// A status bar of two text panels: the first of a fixed width, the second reaching to the right
/// end. A message shown over them (a running count) leaves their texts alone.
class StatusPanels : public QStatusBar {
    Q_OBJECT

  public:
    StatusPanels(int firstPanelWidth, QWidget* parent);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;

  private:
    std::array<QLabel*, 2> panels_;
};

}  // namespace kobrana::ui
