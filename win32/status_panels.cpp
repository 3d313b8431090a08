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

void SetElidedPanelText(HWND statusBar, int panel, const std::wstring& text) {
    RECT part{};
    SendMessageW(statusBar, SB_GETRECT, static_cast<WPARAM>(panel),
                 reinterpret_cast<LPARAM>(&part));
    // The panel's own border and margin take a few pixels on either side.
    InflateRect(&part, -GetSystemMetrics(SM_CXEDGE) * 2, 0);
    std::wstring shown = text;
    shown.resize(text.size() + 4);  // room for the ellipsis DrawText writes in
    // Drawn out of sight only for DrawText to shorten the text as it would show.
    if (const HDC dc = CreateCompatibleDC(nullptr)) {
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(statusBar, WM_GETFONT, 0, 0)));
        DrawTextW(dc, shown.data(), static_cast<int>(text.size()), &part,
                  DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
        DeleteDC(dc);
    }
    SetPanelText(statusBar, panel, shown.c_str());
}

}  // namespace kobrana::win32
