#pragma once

#include <QLabel>

namespace kobrana::ui {

/// A label that reports a click of the left mouse button, like a button would.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kobrana::ui
