#pragma once

#include <windows.h>

#include <string>

namespace kobrana::win32 {

/// The status bar's two panels: the first `firstWidth` pixels wide, the second to the end.
void SetPanelWidths(HWND statusBar, int firstWidth);
void SetPanelText(HWND statusBar, int panel, const std::wstring& text);
std::wstring PanelText(HWND statusBar, int panel);

/// Shows `text` in the panel, its middle elided where it is wider than the panel.
void SetElidedPanelText(HWND statusBar, int panel, const std::wstring& text);

}  // namespace kobrana::win32
