/*
 * Chains the save dialog to SaveColumnText: a chosen path goes on to the writer, and a box appears
 * only for an outcome that is not saved.
 */
#include "win32/column_saver.h"

#include <shlobj.h>

#include <optional>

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
    // Runs on failure too: the shell wants the pointer freed either way, and CoTaskMemFree ignores
    // null.
    CoTaskMemFree(path);
    return folder;
}

}  // namespace

void SaveColumnAs(const column::ColumnText& text, const std::wstring& heading, HWND owner) {
    const std::optional<std::wstring> path = AskForFileToSave(
        owner,
        {.title = L"保存为", .startFolder = DocumentsFolder(), .suggestedName = heading + L".txt"});
    // Without a path there was nothing to save, so no box.
    if (!path) return;
    const SaveOutcome outcome = SaveColumnText(text, *path);
    if (outcome.saved()) return;
    const std::wstring message = SaveFailureText(outcome) + L"\n\n" + *path;
    MessageBoxW(owner, message.c_str(), kSaveFailureBoxTitle, MB_OK | MB_ICONWARNING);
}

}  // namespace kobrana::win32
