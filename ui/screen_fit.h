#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kobrana::ui {

/// The client size of a window that wants `wanted` and has a frame of `frame` around it, on a
/// screen whose free area is `available`: `wanted` where the framed window fits, else the largest
/// part of it that does (the window then scrolls its content).
QSize FittedClientSize(QSize wanted, QMargins frame, QRect available);

/// Where a framed window of `frameSize` stands centred in `available`; when it is larger than
/// `available`, its top left corner stays inside, so that its caption and first controls can be
/// reached.
QPoint CentredFrameTopLeft(QSize frameSize, QRect available);

}  // namespace kobrana::ui
