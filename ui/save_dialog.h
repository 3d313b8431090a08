#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kobrana::ui {

/// What saving a file asks of the file dialog.
struct SaveDialogRequest {
    QString title;
    /// Where the dialog opens: the user's documents folder.
    QString startDirectory;
    /// The file name offered, such as 文件路径.txt.
    QString suggestedName;
    /// The type shown first, by name and suffix (such as 文本文件 and txt); all files second.
    QString typeName;
    QString suffix;
    QWidget* owner = nullptr;
};

/// Shows a modal dialog for the name of a file to write, which asks before it replaces one, and
/// returns the chosen path, or nothing when the user cancels.
std::optional<QString> RunSaveDialog(const SaveDialogRequest& request);

using SaveDialogAnswer = std::function<std::optional<QString>(const SaveDialogRequest&)>;

/// Makes every later RunSaveDialog return what `answer` says instead of showing the dialog; an
/// empty function brings the real dialog back.
void AnswerSaveDialogForTesting(SaveDialogAnswer answer);

}  // namespace kobrana::ui
