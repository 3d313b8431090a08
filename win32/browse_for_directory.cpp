/*
 * Asks the user for a folder through a replaceable picker, by default the system's dialog, and
 * writes to the caller's path only after discarding one that is no directory.
 */
#include "win32/browse_for_directory.h"

#include <shobjidl.h>

#include <utility>

#include "win32/com_reference.h"
#include "win32/file_dialog.h"
#include "win32/is_directory.h"

namespace kobrana::win32 {
namespace {

std::optional<std::wstring> ShowFolderDialog(HWND owner, const std::wstring& title,
                                             const std::wstring& previous) {
    ComReference<IFileOpenDialog> dialog;
    // COM must already be initialised on this thread. If the dialog cannot be made, the caller
    // gets the same empty answer as for a cancel.
    if (FAILED(CoCreateInstance(__uuidof(FileOpenDialog), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.out())))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    // The options are read first so that the dialog's defaults survive the added flags.
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(title.c_str());
    if (!previous.empty()) StartFileDialogIn(*dialog.get(), previous);
    return ShowFileDialog(*dialog.get(), owner);
}

FolderPicker& CurrentPicker() {
    static FolderPicker picker = ShowFolderDialog;
    return picker;
}

}  // namespace

void SetFolderPicker(FolderPicker picker) {
    // An empty picker restores the system dialog, so CurrentPicker() can be called without a
    // check.
    CurrentPicker() = picker ? std::move(picker) : FolderPicker(ShowFolderDialog);
}

bool BrowseForDirectory(const std::wstring& title, std::wstring& directory, HWND owner) {
    if (!IsDirectory(directory)) directory.clear();
    std::optional<std::wstring> chosen = CurrentPicker()(owner, title, directory);
    if (!chosen) return false;
    directory = std::move(*chosen);
    return true;
}

}  // namespace kobrana::win32
