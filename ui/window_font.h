#pragma once

#include <QFont>

namespace kobrana::ui {

/// The window's font: SimSun 12 px where it is installed, otherwise a font that has the Chinese
/// characters of the captions, at the same size.
QFont WindowFont();

/// Makes WindowFont the application's font, so that Qt's own dialogs, message boxes and menus
/// show the captions' characters as the window does. Call it once the application object exists.
void UseWindowFontEverywhere();

}  // namespace kobrana::ui
