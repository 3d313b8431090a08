/*
 * Implements a draggable bar as a child window with its own window class. CreateSplitter allocates
 * a SplitterState holding the callback and hands it over as the creation parameter; the window
 * procedure then finds it in the window's user data and deletes it when the window goes. A press
 * takes the mouse capture, moves report positions while it is held, and a release ends the drag.
 * The bar never moves itself: the callback has to place it.
 */
#include "win32/splitter.h"

#include <windowsx.h>

#include <utility>

#include "win32/create_param.h"

namespace kobrana::win32 {
namespace {

struct SplitterState {
    std::function<void(int x)> moved;
    int grabX = 0;  // where in the bar the mouse took hold
};

LRESULT CALLBACK SplitterProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<SplitterState*>(GetWindowLongPtrW(bar, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            KeepCreateParam<SplitterState>(bar, lParam);
            break;
        case WM_NCDESTROY:
            // WM_NCDESTROY is the last message a window gets, so the state is freed here and the
            // slot cleared.
            delete state;
            SetWindowLongPtrW(bar, GWLP_USERDATA, 0);
            break;
        case WM_LBUTTONDOWN:
            state->grabX = GET_X_LPARAM(lParam);
            // With the capture, moves keep arriving after the mouse has left the narrow bar.
            SetCapture(bar);
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == bar) {
                // Taking off the grab offset gives the bar's new left edge, not the mouse's place.
                // Held at 3 with the mouse now at 10, a bar standing at 200 in its parent reports
                // 7 + 200 = 207. The coordinates are signed, so a drag to the left works too.
                POINT point{GET_X_LPARAM(lParam) - state->grabX, 0};
                MapWindowPoints(bar, GetParent(bar), &point, 1);
                state->moved(point.x);
            }
            return 0;
        case WM_LBUTTONUP:
            ReleaseCapture();
            return 0;
    }
    return DefWindowProcW(bar, message, wParam, lParam);
}

}  // namespace

HWND CreateSplitter(HWND parent, int id, std::function<void(int x)> moved) {
    // The static's initialiser registers the class once, on the first call, before any window of
    // it is created.
    static const ATOM kind = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        description.lpfnWndProc = SplitterProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_SIZEWE);
        description.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        description.lpszClassName = L"KobranaSplitter";
        return RegisterClassExW(&description);
    }();
    static_cast<void>(kind);
    // The bar starts with no size, so it shows only once the parent has laid it out. For a child
    // window the menu argument carries the control's id.
    return CreateWindowExW(0, L"KobranaSplitter", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), new SplitterState{std::move(moved)});
}

}  // namespace kobrana::win32
