#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kobrana::ui {

/// What the folder chooser asks of the directory dialog.
struct DirectoryDialogRequest {
    QString title;
    /// Where the dialog opens when nothing is preselected.
    QString startDirectory;
    /// An existing directory to show selected, or empty.
    QString preselected;
    QWidget* owner = nullptr;
};

/// Shows a modal dialog in which only directories can be chosen, and returns the chosen one, or
/// nothing when the user cancels.
std::optional<QString> RunDirectoryDialog(const DirectoryDialogRequest& request);

using DirectoryDialogAnswer = std::function<std::optional<QString>(const DirectoryDialogRequest&)>;

/// Makes every later RunDirectoryDialog return what `answer` says instead of showing the dialog,
/// so that tests and benchmarks can choose a directory without a person. An empty function
/// brings the real dialog back.
void AnswerDirectoryDialogForTesting(DirectoryDialogAnswer answer);

}  // namespace kobrana::ui
