#pragma once

#include <windows.h>

#include <string>

namespace kobrana::win32 {

/// The status bar's two panels: the first `firstWidth` pixels wide, the second to the end.
void SetPanelWidths(HWND statusBar, int firstWidth);
void SetPanelText(HWND statusBar, int panel, const std::wstring& text);
std::wstring PanelText(HWND statusBar, int panel);

/// Shows `message` over both panels, as a running count does, until HidePanelMessage.
void ShowPanelMessage(HWND statusBar, const std::wstring& message);
void HidePanelMessage(HWND statusBar);

}  // namespace kobrana::win32
