#pragma once

#include <windows.h>

namespace kobrana::win32 {

/// The Linux window's skin as colours: the form, the group boxes and the controls' text.
namespace skin {
inline constexpr COLORREF kFormBackground = RGB(0xf3, 0xf5, 0xf8);
inline constexpr COLORREF kText = RGB(0x1f, 0x2d, 0x3d);
inline constexpr COLORREF kGroupText = RGB(0x2c, 0x3e, 0x50);
inline constexpr COLORREF kBorder = RGB(0xb8, 0xc3, 0xd0);
inline constexpr COLORREF kButtonFace = RGB(0xff, 0xff, 0xff);
inline constexpr COLORREF kButtonPressed = RGB(0xdb, 0xe7, 0xf5);
inline constexpr COLORREF kAccent = RGB(0x3e, 0x72, 0xb4);
inline constexpr COLORREF kAccentText = RGB(0xff, 0xff, 0xff);
inline constexpr COLORREF kDisabledText = RGB(0x9a, 0xa6, 0xb4);
inline constexpr COLORREF kDisabledBorder = RGB(0xd4, 0xda, 0xe2);
inline constexpr COLORREF kEditBackground = RGB(0xff, 0xff, 0xff);
inline constexpr COLORREF kSloganText = RGB(0xff, 0x00, 0x00);
}  // namespace skin

/// One brush per background colour, made on first use and kept for the program's life.
HBRUSH FormBackgroundBrush();
HBRUSH EditBackgroundBrush();

/// Draws an owner-drawn push button or page tab in the skin: `selected` is a pressed button or
/// the shown page.
void DrawSkinnedButton(const DRAWITEMSTRUCT& item, const wchar_t* caption, bool selected);

}  // namespace kobrana::win32
