#pragma once

#include <windows.h>

namespace kobrana::win32 {

/// Answers WM_GETOBJECT for a column: an MSAA object whose name is the column's heading, whose
/// role is editable text and whose value is the text. Other objects are the system's own.
LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace kobrana::win32
