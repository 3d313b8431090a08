/*
 * Asks for the path to save to, through a replacement function when one is set and otherwise
 * through a QFileDialog. The replacement is shared by the whole process and stays until another is
 * set.
 */
#include "ui/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <utility>

#include "form/save_flow.h"
#include "ui/utf8_text.h"

namespace kobrana::ui {
namespace {

// Created empty on first use, so the real dialog is shown until a test sets an answer.
SaveDialogAnswer& TestAnswer() {
    static SaveDialogAnswer answer;
    return answer;
}

std::optional<QString> ShowSaveDialog(const SaveDialogRequest& request) {
    QFileDialog dialog(request.owner, request.title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix comes without its dot: "txt" gives the pattern "*.txt", and as default suffix it
    // turns a typed "list" into "list.txt".
    const QString pattern = QStringLiteral("*.") + request.suffix;
    dialog.setNameFilters(
        {Utf8Text(form::FileTypeLabel(request.typeName.toStdString(), pattern.toStdString())),
         Utf8Text(form::FileTypeLabel(form::kAllFilesTypeName, "*"))});
    dialog.setDefaultSuffix(request.suffix);
    // A documents folder that was never made would leave the dialog wherever it likes.
    dialog.setDirectory(QDir(request.startDirectory).exists() ? request.startDirectory
                                                              : QDir::homePath());
    // A bare name is resolved against the dialog's directory, which is therefore set first.
    dialog.selectFile(request.suggestedName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace

std::optional<QString> RunSaveDialog(const SaveDialogRequest& request) {
    if (TestAnswer()) return TestAnswer()(request);
    return ShowSaveDialog(request);
}

void AnswerSaveDialogForTesting(SaveDialogAnswer answer) { TestAnswer() = std::move(answer); }

}  // namespace kobrana::ui
