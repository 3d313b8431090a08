#include "ui/directory_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QUrl>
#include <utility>

#include "ui/chinese_file_columns.h"

namespace kobrana::ui {
namespace {

DirectoryDialogAnswer& TestAnswer() {
    static DirectoryDialogAnswer answer;
    return answer;
}

// The last directory the dialog gave, as text and as the file system's bytes.
struct ChosenDirectory {
    QString text;
    QByteArray bytes;
};

ChosenDirectory& LastChosen() {
    static ChosenDirectory chosen;
    return chosen;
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
    // Only for the dialog Qt draws itself; a desktop's own dialog speaks the desktop's language.
    dialog.setProxyModel(new ChineseFileColumns(&dialog));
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
    // Addresses rather than paths: a portal's address still holds bytes that a path has lost.
    const QList<QUrl> chosen = dialog.selectedUrls();
    if (chosen.isEmpty() || !chosen.first().isLocalFile()) return std::nullopt;
    return DirectoryFromDialogUrl(chosen.first());
}

}  // namespace

std::optional<QString> RunDirectoryDialog(const DirectoryDialogRequest& request) {
    if (TestAnswer()) return TestAnswer()(request);
    return ShowDirectoryDialog(request);
}

QString DirectoryFromDialogUrl(const QUrl& url) { return RememberChosenDirectory(LocalPath(url)); }

QByteArray LocalPath(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
}

QString RememberChosenDirectory(const QByteArray& bytes) {
    LastChosen() = {QFile::decodeName(bytes), bytes};
    return LastChosen().text;
}

QByteArray FileSystemPath(const QString& directory) {
    if (!directory.isEmpty() && directory == LastChosen().text) return LastChosen().bytes;
    return QFile::encodeName(directory);
}

void AnswerDirectoryDialogForTesting(DirectoryDialogAnswer answer) {
    TestAnswer() = std::move(answer);
}

}  // namespace kobrana::ui
