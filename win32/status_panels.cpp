/*
 * Wraps the status bar's messages for setting up two panels, writing and reading their text, and
 * covering them with one message.
 */
#include "win32/status_panels.h"

#include <commctrl.h>

namespace kobrana::win32 {

void SetPanelWidths(HWND statusBar, int firstWidth) {
    // The last panel reaches to the end of the bar.
    int rightEdges[] = {firstWidth, -1};
    SendMessageW(statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rightEdges));
}

void SetPanelText(HWND statusBar, int panel, const std::wstring& text) {
    SendMessageW(statusBar, SB_SETTEXTW, static_cast<WPARAM>(panel),
                 reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring PanelText(HWND statusBar, int panel) {
    const LRESULT lengthAndKind = SendMessageW(statusBar, SB_GETTEXTLENGTHW, panel, 0);
    // The low word is the length without the terminator, so 5 characters need a buffer of 6.
    // Returning through c_str() leaves that terminator out of the result.
    std::wstring buffer(LOWORD(lengthAndKind) + 1u, L'\0');
    SendMessageW(statusBar, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.c_str();
}

void ShowPanelMessage(HWND statusBar, const std::wstring& message) {
    SendMessageW(statusBar, SB_SIMPLE, TRUE, 0);
    // SB_SIMPLEID addresses the simple mode's own text, so the panels keep theirs and show it
    // again when the mode ends.
    SendMessageW(statusBar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(message.c_str()));
}

void HidePanelMessage(HWND statusBar) { SendMessageW(statusBar, SB_SIMPLE, FALSE, 0); }

}  // namespace kobrana::win32
