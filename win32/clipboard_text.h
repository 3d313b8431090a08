#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kobrana::win32 {

/// `text` as CF_UNICODETEXT in movable memory, terminated, for SetClipboardData; nullptr when
/// the memory cannot be had.
HGLOBAL UnicodeTextMemory(std::wstring_view text);

/// UTF-8 `text`, whose lines are joined by '\n', as CF_UNICODETEXT with "\r\n" between lines,
/// made in one pass into the memory itself: the road for a whole column.
HGLOBAL UnicodeTextMemoryFromLines(std::string_view text);

/// Puts `memory` (CF_UNICODETEXT) on the clipboard now, in the name of `owner`, which then owns
/// it; false when the clipboard is busy, and the memory is freed.
bool SetClipboardMemory(HWND owner, HGLOBAL memory);
/// Puts `text` on the clipboard now.
bool SetClipboardText(HWND owner, std::wstring_view text);

/// The clipboard's CF_UNICODETEXT, or nothing when it holds no text.
std::optional<std::wstring> ClipboardText(HWND owner);

}  // namespace kobrana::win32
