#pragma once

#include <QFont>

namespace kobrana::ui {

/// The window's font: SimSun 12 px where it is installed, otherwise a font that has the Chinese
/// characters of the captions, at the same size.
QFont WindowFont();

}  // namespace kobrana::ui
