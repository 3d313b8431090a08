/*
 * Wraps two steps of a shell file dialog that the caller has created: setting its folder before it
 * is shown, and turning the choice into a path.
 */
#include "win32/file_dialog.h"

#include "win32/com_reference.h"

namespace kobrana::win32 {

void StartFileDialogIn(IFileDialog& dialog, const std::wstring& folder) {
    ComReference<IShellItem> item;
    // A folder that cannot be resolved leaves the dialog's own choice.
    if (SUCCEEDED(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(item.out())))) {
        dialog.SetFolder(item.get());
    }
}

std::optional<std::wstring> ShowFileDialog(IFileDialog& dialog, HWND owner) {
    // Cancelling also comes back as a failure code.
    if (FAILED(dialog.Show(owner))) return std::nullopt;
    ComReference<IShellItem> chosen;
    if (FAILED(dialog.GetResult(chosen.out()))) return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
    std::wstring result(path);
    CoTaskMemFree(path);
    return result;
}

}  // namespace kobrana::win32
