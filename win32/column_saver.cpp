#include "win32/column_saver.h"

#include <shlobj.h>

#include <optional>

#include "column/csv_table.h"
#include "column/saved_text.h"
#include "win32/column_file.h"
#include "win32/save_dialog.h"

namespace kobrana::win32 {
namespace {

std::wstring DocumentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = path;
    }
    CoTaskMemFree(path);
    return folder;
}

// Asks for a file as `request` says and writes `chunks` there; a failure is told in a box over
// `owner`.
void SaveThroughDialog(HWND owner, const SaveDialogRequest& request, const SavedChunks& chunks) {
    const std::optional<std::wstring> path = AskForFileToSave(owner, request);
    if (!path) return;
    const SaveOutcome outcome = SaveFile(*path, chunks);
    if (outcome.saved()) return;
    const std::wstring message = SaveFailureText(outcome) + L"\n\n" + *path;
    MessageBoxW(owner, message.c_str(), kSaveFailureBoxTitle, MB_OK | MB_ICONWARNING);
}

}  // namespace

void SaveColumnAs(const column::ColumnText& text, const std::wstring& heading, HWND owner) {
    SaveThroughDialog(
        owner,
        {.title = L"保存为", .startFolder = DocumentsFolder(), .suggestedName = heading + L".txt"},
        [&text](const ChunkWrite& write) { return column::ForEachSavedChunk(text, write); });
}

void SaveListingAsCsv(const column::ListingColumns& columns, const column::ListedPaths& listed,
                      HWND owner) {
    SaveThroughDialog(
        owner,
        {.title = L"全部保存为 CSV",
         .startFolder = DocumentsFolder(),
         .suggestedName = L"文件列表.csv",
         .fileTypeName = L"CSV 文件 (*.csv)",
         .fileTypePattern = L"*.csv",
         .defaultExtension = L"csv"},
        [&](const ChunkWrite& write) { return column::ForEachCsvChunk(columns, listed, write); });
}

}  // namespace kobrana::win32
