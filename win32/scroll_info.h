#pragma once

#include <windows.h>

namespace kobrana::win32 {

/// A scroll bar's description, sized for the system and asking for the parts in `mask`.
inline SCROLLINFO ScrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

}  // namespace kobrana::win32
