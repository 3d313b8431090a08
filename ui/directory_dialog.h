#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QUrl;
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

/// The text of the directory that a dialog gave as `url`. The file system's own bytes of it are
/// kept for FileSystemPath, so that a name that is not valid UTF-8 (shown with U+FFFD for each
/// bad byte) still opens: a desktop portal passes such names percent-encoded.
QString DirectoryFromDialogUrl(const QUrl& url);

/// The file system's bytes of the path of the local file address `url`.
QByteArray LocalPath(const QUrl& url);

/// The text of a directory chosen by its bytes (by a drop, or on the command line), kept as the
/// last answer so that FileSystemPath gives the same bytes back.
QString RememberChosenDirectory(const QByteArray& bytes);

/// The file system's bytes of `directory`: those the dialog gave when `directory` is the text of
/// its last answer, otherwise the text encoded as file names are.
QByteArray FileSystemPath(const QString& directory);

using DirectoryDialogAnswer = std::function<std::optional<QString>(const DirectoryDialogRequest&)>;

/// Makes every later RunDirectoryDialog return what `answer` says instead of showing the dialog,
/// so that tests and benchmarks can choose a directory without a person. An empty function
/// brings the real dialog back.
void AnswerDirectoryDialogForTesting(DirectoryDialogAnswer answer);

}  // namespace kobrana::ui
