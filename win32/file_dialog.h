#pragma once

#include <shobjidl.h>

#include <optional>
#include <string>

namespace kobrana::win32 {

/// Opens `dialog` in `folder`, when the system can make a shell item of it.
void StartFileDialogIn(IFileDialog& dialog, const std::wstring& folder);

/// Shows `dialog` over `owner` and gives the file system path chosen, or nothing when the user
/// cancelled or chose what has no path.
std::optional<std::wstring> ShowFileDialog(IFileDialog& dialog, HWND owner);

}  // namespace kobrana::win32
