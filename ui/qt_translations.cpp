/*
 * Loads Qt's Chinese catalogue from Qt's own translations directory and installs it.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kobrana::ui {

QTranslator* InstallQtChineseTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Otherwise the unused translator would stay with its parent, the application, until exit.
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace kobrana::ui
