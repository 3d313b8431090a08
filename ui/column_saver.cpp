/*
 * Asks for a path, writes the text there and, if that fails, opens a warning with the reason and
 * the path; success shows nothing.
 */
#include "ui/column_saver.h"

#include <QMessageBox>
#include <QStandardPaths>

#include "ui/column_file.h"
#include "ui/save_dialog.h"

namespace kobrana::ui {

void SaveColumnAs(const ColumnText& text, const QString& heading, QWidget* owner) {
    const std::optional<QString> path = RunSaveDialog(
        {.title = QStringLiteral("保存为"),
         .startDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
         .suggestedName = heading + QStringLiteral(".txt"),
         .owner = owner});
    // Without a path nothing is written and no box appears.
    if (!path) return;
    const SaveOutcome outcome = SaveColumnText(text, *path);
    if (outcome.saved()) return;
    // Opened rather than run, so that the window's events go on while the box shows.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("无法保存"),
                                SaveFailureText(outcome), QMessageBox::Ok, owner);
    box->setObjectName(QStringLiteral("SaveFailureBox"));
    box->setInformativeText(*path);
    // This function returns while the box is still open, so the box has to delete itself once
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace kobrana::ui
