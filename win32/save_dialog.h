#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace kobrana::win32 {

/// What saving a file asks of the file dialog.
struct SaveDialogRequest {
    std::wstring title;
    /// Where the dialog opens, the user's documents folder; empty leaves it to the system.
    std::wstring startFolder;
    /// The file name offered, such as 文件路径.txt.
    std::wstring suggestedName;
    /// The type shown first, by name and suffix (such as 文本文件 and txt); all files second.
    std::wstring typeName;
    std::wstring suffix;
};

/// Shows a modal dialog over `owner` for the name of a file to write, which asks before it
/// replaces one; the chosen path, or nothing when the user cancelled.
using SaveFilePicker =
    std::function<std::optional<std::wstring>(HWND owner, const SaveDialogRequest& request)>;

/// The system's save dialog (IFileSaveDialog) by default; tests answer in its place, and an empty
/// function brings the system's back.
void SetSaveFilePicker(SaveFilePicker picker);

std::optional<std::wstring> AskForFileToSave(HWND owner, const SaveDialogRequest& request);

}  // namespace kobrana::win32
