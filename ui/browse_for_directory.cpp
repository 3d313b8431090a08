#include "ui/browse_for_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ui/directory_dialog.h"

namespace kobrana::ui {
namespace {

// By the file system's bytes, which a name that is not valid UTF-8 has lost in its text.
// Follows links, so a link to a directory still counts as one.
bool IsExistingDirectory(const QString& directory) {
    std::error_code error;
    return !directory.isEmpty() &&
           std::filesystem::is_directory(FileSystemPath(directory).toStdString(), error);
}

QString DesktopOrHomeFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

}  // namespace

bool BrowseForDirectory(const QString& title, const QString& root, QString& directory,
                        QWidget* owner) {
    if (!IsExistingDirectory(directory)) directory.clear();
    const DirectoryDialogRequest request{
        .title = title,
        .startDirectory = root.isEmpty() ? DesktopOrHomeFolder() : root,
        .preselected = directory,
        .owner = owner,
    };
    const std::optional<QString> chosen = RunDirectoryDialog(request);
    if (!chosen) return false;
    directory = *chosen;
    return true;
}

}  // namespace kobrana::ui
