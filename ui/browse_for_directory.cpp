#include "ui/browse_for_directory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

#include "ui/directory_dialog.h"

namespace kobrana::ui {
namespace {

QString DesktopOrHomeFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

}  // namespace

bool BrowseForDirectory(const QString& title, const QString& root, QString& directory,
                        QWidget* owner) {
    // isDir follows links, so a link to a directory still counts as one.
    if (!QFileInfo(directory).isDir()) directory.clear();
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
