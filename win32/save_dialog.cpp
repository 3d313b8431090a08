#include "win32/save_dialog.h"

#include <shobjidl.h>

#include <utility>

#include "form/save_flow.h"
#include "win32/com_reference.h"
#include "win32/file_dialog.h"
#include "win32/is_directory.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

std::optional<std::wstring> ShowSaveDialog(HWND owner, const SaveDialogRequest& request) {
    ComReference<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(__uuidof(FileSaveDialog), nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(dialog.out())))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(request.title.c_str());
    const std::wstring pattern = L"*." + request.suffix;
    const std::wstring typeLabel =
        Wide(form::FileTypeLabel(Narrow(request.typeName), Narrow(pattern)));
    const std::wstring allLabel = Wide(form::FileTypeLabel(form::kAllFilesTypeName, "*.*"));
    const COMDLG_FILTERSPEC types[] = {{typeLabel.c_str(), pattern.c_str()},
                                       {allLabel.c_str(), L"*.*"}};
    dialog->SetFileTypes(2, types);
    dialog->SetFileTypeIndex(1);
    dialog->SetDefaultExtension(request.suffix.c_str());
    dialog->SetFileName(request.suggestedName.c_str());
    // A documents folder that was never made would leave the dialog nowhere.
    if (IsDirectory(request.startFolder)) StartFileDialogIn(*dialog.get(), request.startFolder);
    return ShowFileDialog(*dialog.get(), owner);
}

SaveFilePicker& CurrentPicker() {
    static SaveFilePicker picker = ShowSaveDialog;
    return picker;
}

}  // namespace

// An empty function is swapped for ShowSaveDialog, so the stored picker can be called without a
// check.
void SetSaveFilePicker(SaveFilePicker picker) {
    CurrentPicker() = picker ? std::move(picker) : SaveFilePicker(ShowSaveDialog);
}

std::optional<std::wstring> AskForFileToSave(HWND owner, const SaveDialogRequest& request) {
    return CurrentPicker()(owner, request);
}

}  // namespace kobrana::win32
