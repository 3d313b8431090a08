/*
 * Works out a window's size and position within a screen's free area.
 */
#include "ui/screen_fit.h"

#include <algorithm>

namespace kobrana::ui {

QSize FittedClientSize(QSize wanted, QMargins frame, QRect available) {
    const QSize room = available.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(QSize(1, 1));
}

QPoint CentredFrameTopLeft(QSize frameSize, QRect available) {
    const QPoint centred = available.center() - QRect(QPoint(), frameSize).center();
    // Frame 1000 wide, area 0 to 799: 399 - 499 = -100, raised to 0.
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

}  // namespace kobrana::ui
