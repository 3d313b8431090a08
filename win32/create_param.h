#pragma once

#include <windows.h>

namespace kobrana::win32 {

/// On WM_NCCREATE: keeps the pointer CreateWindowExW was given with the window, where its
/// procedure finds it again by GWLP_USERDATA.
template <typename State>
State* KeepCreateParam(HWND window, LPARAM lParam) {
    auto* state =
        static_cast<State*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    return state;
}

}  // namespace kobrana::win32
