#include "ui/clickable_label.h"

#include <QMouseEvent>

namespace kobrana::ui {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Released outside the label means the user changed their mind, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace kobrana::ui
