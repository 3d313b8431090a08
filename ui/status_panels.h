#pragma once

#include <QStatusBar>
#include <QString>
#include <array>

class QLabel;

namespace kobrana::ui {

/// A status bar of two text panels: the first of a fixed width, the second reaching to the right
/// end.
class StatusPanels : public QStatusBar {
    Q_OBJECT

  public:
    StatusPanels(int firstPanelWidth, QWidget* parent);

    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    /// Shows `text` in the panel, its middle elided where it is wider than the panel.
    void setElidedPanelText(int panel, const QString& text);

  private:
    std::array<QLabel*, 2> panels_;
};

}  // namespace kobrana::ui
