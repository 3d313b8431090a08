/*
 * Saves one column, or the three together as a table, to a file the user picks. Both savers hand
 * an offer and a writer to SaveFileAs(), which gives the save flow its three steps: asking for a
 * path, writing, and telling of a failure. The writers hold their text by reference, so they may
 * run only until the saver returns.
 */
#include "ui/column_saver.h"

#include <QMessageBox>
#include <QStandardPaths>

#include "column/csv_table.h"
#include "ui/save_dialog.h"
#include "ui/utf8_text.h"

namespace kobrana::ui {

void SaveFileAs(const form::SaveAsOffer& offer, QWidget* owner,
                const std::function<SaveOutcome(const QString& path)>& write) {
    const auto ask = [owner](const form::SaveAsOffer& asked) {
        return RunSaveDialog(
            {.title = Utf8Text(asked.title),
             .startDirectory = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
             .suggestedName = Utf8Text(asked.offeredName),
             .typeName = Utf8Text(asked.typeName),
             .suffix = Utf8Text(asked.suffix),
             .owner = owner});
    };
    const auto tellFailure = [owner](const QString& path, const SaveOutcome& outcome) {
        // Opened rather than run, so that the window's events go on while the box shows.
        auto* box = new QMessageBox(QMessageBox::Warning, Utf8Text(form::kSaveFailureTitle),
                                    SaveFailureText(outcome), QMessageBox::Ok, owner);
        box->setObjectName(QStringLiteral("SaveFailureBox"));
        box->setInformativeText(path);
        // Nothing here waits for the box or keeps it, so it deletes itself once closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    form::SaveAs(offer, ask, write, tellFailure);
}

void SaveColumnAs(const ColumnText& text, const QString& heading, QWidget* owner) {
    SaveFileAs(form::ColumnSaveOffer(heading.toStdString()), owner,
               [&text](const QString& path) { return SaveColumnText(text, path); });
}

void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      QWidget* owner) {
    SaveFileAs(form::TableSaveOffer(), owner, [&](const QString& path) {
        // SaveFile() calls this with its own writer, so each chunk goes into the temporary file as
        // it is handed out.
        return SaveFile(path, [&](const ChunkWrite& write) {
            return column::ForEachCsvChunk(columns, listed, write);
        });
    });
}

}  // namespace kobrana::ui
