#pragma once

#include <windows.h>

#include <functional>

namespace kobrana::win32 {

/// A vertical bar the user drags sideways; it reports each new x, in its parent's client
/// coordinates, to `moved`, which places the bar and the columns beside it.
HWND CreateSplitter(HWND parent, int id, std::function<void(int x)> moved);

}  // namespace kobrana::win32
