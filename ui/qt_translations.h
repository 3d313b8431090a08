#pragma once

class QTranslator;

namespace kobrana::ui {

/// Installs Qt's own Simplified Chinese texts (standard dialogs, buttons, context menus) into the
/// application, whatever the user's locale, so that they speak the language of the window's
/// captions. Call it once the application object exists. Returns the installed translator, owned
/// by the application, or nullptr when Qt's translations are not installed.
QTranslator* InstallQtChineseTranslations();

}  // namespace kobrana::ui
