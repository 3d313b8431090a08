#pragma once

#include <windows.h>

namespace kobrana::win32 {

/// The window's font, 宋体 (SimSun) 12 px at 96 dpi, scaled to `dpi`. Where SimSun is not
/// installed the first installed face of a few with Chinese glyphs stands in, so that the
/// captions never show as boxes.
HFONT CreateWindowFont(UINT dpi);

}  // namespace kobrana::win32
