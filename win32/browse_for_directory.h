#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace kobrana::win32 {

/// Shows a modal folder dialog titled `title` over `owner`, opening at `previous` when that is
/// not empty; the chosen folder's path, or nothing when the user cancelled.
using FolderPicker = std::function<std::optional<std::wstring>(
    HWND owner, const std::wstring& title, const std::wstring& previous)>;

/// The system's folder dialog (IFileOpenDialog picking folders) by default; tests answer in its
/// place.
void SetFolderPicker(FolderPicker picker);

/// The browse command's chooser: `directory` is emptied first when it names no existing
/// directory, then offered as the dialog's folder. True with `directory` set to the chosen path
/// when the user confirmed one; false, `directory` otherwise unchanged, when cancelled.
bool BrowseForDirectory(const std::wstring& title, std::wstring& directory, HWND owner);

}  // namespace kobrana::win32
