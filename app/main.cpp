// Start-up: the application, its title, the main window, and the message loop until it closes.
#include <QApplication>
#include <QIcon>
#include <memory>

#include "ui/Unit1.h"
#include "ui/qt_translations.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The captions are Chinese, so Qt's own dialogs and menus are too, in every locale.
    kobrana::ui::InstallQtChineseTranslations();
    // The window's taskbar entry finds its name and icon through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KOBRANA_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kobrana.png")));
    // The application's name rather than its display name: Qt would append a display name to
    // every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));

    const auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    Form1->show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
