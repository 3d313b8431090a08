/*
 * Joins the save commands to the save dialog, the shared save flow and the file writer. The two
 * commands differ in the names they offer and in the callback that writes the bytes; both go
 * through SaveFileAs, which gives form::SaveAs one callback to ask for a path, one to write and
 * one to tell a failure.
 */
#include "win32/column_saver.h"

#include <shlobj.h>

#include <optional>

#include "column/csv_table.h"
#include "win32/save_dialog.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

// Empty when the system cannot give the folder.
std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = path;
    }
    // The buffer is the caller's to free even when the call failed, and CoTaskMemFree accepts
    // null.
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

std::wstring SaveFailureBoxTitle() { return Wide(form::kSaveFailureTitle); }

void SaveFileAs(const form::SaveAsOffer& offer, HWND owner,
                const std::function<SaveOutcome(const std::wstring& path)>& write) {
    const auto ask = [owner](const form::SaveAsOffer& asked) {
        return AskForFileToSave(owner, {.title = Wide(asked.title),
                                        .startFolder = DocumentsFolder(),
                                        .suggestedName = Wide(asked.offeredName),
                                        .typeName = Wide(asked.typeName),
                                        .suffix = Wide(asked.suffix)});
    };
    const auto tellFailure = [owner](const std::wstring& path, const SaveOutcome& outcome) {
        const std::wstring message = SaveFailureText(outcome) + L"\n\n" + path;
        MessageBoxW(owner, message.c_str(), SaveFailureBoxTitle().c_str(), MB_OK | MB_ICONWARNING);
    };
    form::SaveAs(offer, ask, write, tellFailure);
}

void SaveColumnAs(const column::ColumnText& text, const std::wstring& heading, HWND owner) {
    SaveFileAs(form::ColumnSaveOffer(Narrow(heading)), owner,
               [&text](const std::wstring& path) { return SaveColumnText(text, path); });
}

void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      HWND owner) {
    SaveFileAs(form::TableSaveOffer(), owner, [&](const std::wstring& path) {
        // SaveFile lends `write` to the inner callback, whose false, once a write has stopped the
        // table, goes back to SaveFile.
        return SaveFile(path, [&](const ChunkWrite& write) {
            return column::ForEachCsvChunk(columns, listed, write);
        });
    });
}

}  // namespace kobrana::win32
