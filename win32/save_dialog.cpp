#include "win32/save_dialog.h"

#include <shobjidl.h>

#include <utility>

#include "win32/com_reference.h"
#include "win32/file_dialog.h"
#include "win32/is_directory.h"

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
    const COMDLG_FILTERSPEC types[] = {
        {request.fileTypeName.c_str(), request.fileTypePattern.c_str()},
        {L"所有文件 (*.*)", L"*.*"}};
    dialog->SetFileTypes(2, types);
    dialog->SetFileTypeIndex(1);
    dialog->SetDefaultExtension(request.defaultExtension.c_str());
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

void SetSaveFilePicker(SaveFilePicker picker) {
    CurrentPicker() = picker ? std::move(picker) : SaveFilePicker(ShowSaveDialog);
}

std::optional<std::wstring> AskForFileToSave(HWND owner, const SaveDialogRequest& request) {
    return CurrentPicker()(owner, request);
}

}  // namespace kobrana::win32
