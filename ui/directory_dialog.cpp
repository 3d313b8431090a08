#include "ui/directory_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <utility>

namespace kobrana::ui {
namespace {

DirectoryDialogAnswer& TestAnswer() {
    static DirectoryDialogAnswer answer;
    return answer;
}

// The dialog opens in the preselected directory's parent with that directory selected, so that
// confirming straight away keeps it; a root has no parent and is simply opened.
void ShowPreselected(QFileDialog& dialog, const QString& preselected) {
    QDir parent(preselected);
    if (parent.cdUp()) {
        dialog.setDirectory(parent.absolutePath());
        dialog.selectFile(preselected);
    } else {
        dialog.setDirectory(preselected);
    }
}

std::optional<QString> ShowDirectoryDialog(const DirectoryDialogRequest& request) {
    QFileDialog dialog(request.owner, request.title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (request.preselected.isEmpty()) {
        dialog.setDirectory(request.startDirectory);
    } else {
        ShowPreselected(dialog, request.preselected);
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace

std::optional<QString> RunDirectoryDialog(const DirectoryDialogRequest& request) {
    if (TestAnswer()) return TestAnswer()(request);
    return ShowDirectoryDialog(request);
}

void AnswerDirectoryDialogForTesting(DirectoryDialogAnswer answer) {
    TestAnswer() = std::move(answer);
}

}  // namespace kobrana::ui
