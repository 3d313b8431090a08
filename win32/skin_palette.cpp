/*
 * Supplies the skin's shared background brushes and paints owner-drawn buttons and tabs.
 * DrawSkinnedButton picks its colours from the item's state, fills and outlines a rounded box,
 * then writes the caption over it.
 */
#include "win32/skin_palette.h"

#include <commctrl.h>

namespace kobrana::win32 {

// The brush is shared by every caller, so none of them may delete it.
HBRUSH FormBackgroundBrush() {
    static const HBRUSH brush = CreateSolidBrush(skin::kFormBackground);
    return brush;
}

HBRUSH EditBackgroundBrush() {
    static const HBRUSH brush = CreateSolidBrush(skin::kEditBackground);
    return brush;
}

void DrawSkinnedButton(const DRAWITEMSTRUCT& item, const wchar_t* caption, bool selected) {
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    // Only a selected tab gets the accent face; a selected push button gets the pressed face, and
    // its text keeps the normal colour.
    const bool accent = selected && item.CtlType == ODT_TAB;
    COLORREF face = accent ? skin::kAccent : selected ? skin::kButtonPressed : skin::kButtonFace;
    // Disabled comes before focus and selection here and for the text, but does not affect the
    // face.
    COLORREF border = disabled              ? skin::kDisabledBorder
                      : focused || selected ? skin::kAccent
                                            : skin::kBorder;
    COLORREF text = disabled ? skin::kDisabledText : accent ? skin::kAccentText : skin::kText;

    HDC dc = item.hDC;
    const HBRUSH faceBrush = CreateSolidBrush(face);
    const HPEN borderPen = CreatePen(PS_SOLID, 1, border);
    const HGDIOBJ oldBrush = SelectObject(dc, faceBrush);
    const HGDIOBJ oldPen = SelectObject(dc, borderPen);
    const RECT& box = item.rcItem;
    RoundRect(dc, box.left, box.top, box.right, box.bottom, 5, 5);
    // The old pen and brush go back first, because GDI objects must not be deleted while selected
    // into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(borderPen);
    DeleteObject(faceBrush);

    RECT textBox = box;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX draws an ampersand as it
    // stands instead of underlining the next letter.
    DrawTextW(dc, caption, -1, &textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace kobrana::win32
