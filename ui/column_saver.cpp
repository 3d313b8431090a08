#include "ui/column_saver.h"

#include <QMessageBox>
#include <QStandardPaths>

#include "column/csv_table.h"
#include "column/saved_text.h"
#include "ui/column_file.h"
#include "ui/save_dialog.h"

namespace kobrana::ui {
namespace {

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Asks for a file as `request` says and writes `chunks` there; a failure is told in a box over
// the request's owner.
void SaveThroughDialog(const SaveDialogRequest& request, const SavedChunks& chunks) {
    const std::optional<QString> path = RunSaveDialog(request);
    if (!path) return;
    const SaveOutcome outcome = SaveFile(*path, chunks);
    if (outcome.saved()) return;
    // Opened rather than run, so that the window's events go on while the box shows.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("无法保存"),
                                SaveFailureText(outcome), QMessageBox::Ok, request.owner);
    box->setObjectName(QStringLiteral("SaveFailureBox"));
    box->setInformativeText(*path);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace

void SaveColumnAs(const ColumnText& text, const QString& heading, QWidget* owner) {
    SaveThroughDialog(
        {.title = QStringLiteral("保存为"),
         .startDirectory = DocumentsFolder(),
         .suggestedName = heading + QStringLiteral(".txt"),
         .owner = owner},
        [&text](const ChunkWrite& write) { return column::ForEachSavedChunk(text, write); });
}

void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      QWidget* owner) {
    SaveThroughDialog(
        {.title = QStringLiteral("全部保存为 CSV"),
         .startDirectory = DocumentsFolder(),
         .suggestedName = QStringLiteral("文件列表.csv"),
         .fileType = QStringLiteral("CSV 文件 (*.csv)"),
         .defaultSuffix = QStringLiteral("csv"),
         .owner = owner},
        [&](const ChunkWrite& write) { return column::ForEachCsvChunk(columns, listed, write); });
}

}  // namespace kobrana::ui
