// Start-up: the command line, the application, its title, the main window, and the message loop
// until it closes.
#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "listing/text/text_rules.h"
#include "program/command_line.h"
#include "program/standard_output_posix.h"
#include "program/start_directory.h"
#include "ui/Unit1.h"
#include "ui/directory_dialog.h"
#include "ui/qt_translations.h"
#include "ui/status_panels.h"
#include "ui/window_font.h"

namespace {

using kobrana::program::CommandLine;

// The current directory by the kernel's bytes; empty when it has gone.
std::string CurrentDirectory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Read before the application exists, which needs a display that --help and --list do not.
    const CommandLine commandLine = kobrana::program::ParseCommandLine(argc, argv);
    switch (commandLine.action) {
        case CommandLine::Action::PrintHelp:
            std::cout << kobrana::program::UsageText();
            return 0;
        case CommandLine::Action::PrintVersion:
            std::cout << kobrana::program::VersionLine();
            return 0;
        case CommandLine::Action::UsageError:
            std::cerr << "kobrana: " << commandLine.error << "\n\n"
                      << kobrana::program::UsageText();
            return 2;
        case CommandLine::Action::List:
            return kobrana::program::ListToStandardOutput(
                kobrana::program::AbsoluteDirectory(commandLine.directory, CurrentDirectory()),
                commandLine.list);
        case CommandLine::Action::OpenWindow:
            break;
    }

    // The command line is the program's own: Qt is given only the session to restore, if any.
    std::string sessionOption = "-session";
    std::string sessionId = commandLine.sessionId;
    std::vector<char*> qtArguments = {argv[0]};
    if (!sessionId.empty())
        qtArguments.insert(qtArguments.end(), {sessionOption.data(), sessionId.data()});
    int qtArgumentCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication application(qtArgumentCount, qtArguments.data());
    // The captions are Chinese, so Qt's own dialogs and menus are too, in every locale.
    kobrana::ui::InstallQtChineseTranslations();
    kobrana::ui::UseWindowFontEverywhere();
    // The window's taskbar entry finds its name and icon through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KOBRANA_APP_ID));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/app/kobrana.png")));
    // The application's name rather than its display name: Qt would append a display name to
    // every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));

    const auto mainWindow = std::make_unique<TForm1>();
    Form1 = mainWindow.get();
    if (!commandLine.directory.empty()) {
        const std::string directory = kobrana::program::DirectoryToChoose(
            kobrana::program::AbsoluteDirectory(commandLine.directory, CurrentDirectory()));
        Form1->chooseDirectory(
            kobrana::ui::RememberChosenDirectory(QByteArray::fromStdString(directory)));
        // Said at once rather than only after 生成.
        if (!kobrana::program::DirectoryOpens(directory)) {
            Form1->StatusBar1->setPanelText(0, QString::fromStdString(kobrana::NotOpenedText()));
        }
    }
    Form1->show();
    const int exitCode = QApplication::exec();
    Form1 = nullptr;
    return exitCode;
}
