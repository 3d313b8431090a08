#pragma once

#include <windows.h>

#include <string>

namespace kobrana::win32 {

/// The window class of the 无法打开网页 box, for tests that look for it.
inline constexpr wchar_t kLinkFailureBoxClass[] = L"KobranaLinkFailureBox";

/// Says that `address` could not be opened and shows it selected in a read-only field, to copy,
/// with 复制地址 and 确定. Modal over `owner`: returns once the box is closed.
void ShowLinkFailure(const std::wstring& address, HWND owner);

}  // namespace kobrana::win32
