#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kobrana::win32 {

/// `text` as CF_UNICODETEXT in movable memory, terminated, for SetClipboardData; nullptr when
/// the memory cannot be had.
HGLOBAL UnicodeTextMemory(std::wstring_view text);

/// Puts `text` on the clipboard now, in the name of `owner`; false when the clipboard is busy.
bool SetClipboardText(HWND owner, std::wstring_view text);

/// The clipboard's CF_UNICODETEXT, or nothing when it holds no text.
std::optional<std::wstring> ClipboardText(HWND owner);

}  // namespace kobrana::win32
