#pragma once

#include <QString>

class QWidget;

namespace kobrana::ui {

/// Lets the user choose a directory in a modal dialog titled `title`, owned by `owner`.
/// `directory` is preselected when it names an existing directory and is emptied beforehand when
/// it does not (also if the user then cancels). With nothing preselected the dialog opens at
/// `root`, or at the desktop folder (the home folder where there is none) when `root` is empty.
/// Returns true and the chosen path in `directory` when the user confirms one.
bool BrowseForDirectory(const QString& title, const QString& root, QString& directory,
                        QWidget* owner);

}  // namespace kobrana::ui
