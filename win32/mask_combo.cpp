#include "win32/mask_combo.h"

#include <commctrl.h>

#include <vector>

#include "listing/mask/mask_help.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

// The edit field keeps about this much room between its text and each of its sides.
constexpr int kEditTextMargin = 2;
// Wide enough for the longest rule on one line, so that the tooltip breaks only at '\n'.
constexpr int kToolTipWidth = 600;

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ItemText(HWND combo, LRESULT item) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (length == CB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool Fits(HWND edit, const std::wstring& mask) {
    RECT room{};
    GetClientRect(edit, &room);
    const HDC dc = GetDC(edit);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    const HGDIOBJ before = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, mask.c_str(), static_cast<int>(mask.size()), &size);
    SelectObject(dc, before);
    ReleaseDC(edit, dc);
    return size.cx <= room.right - room.left - 2 * kEditTextMargin;
}

TOOLINFOW ToolOf(HWND window, wchar_t* text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(window);
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = text;
    return tool;
}

}  // namespace

void MaskCombo::attach(HWND combo) {
    combo_ = combo;
    showEntries();
    SendMessageW(combo_, CB_SETCURSEL, 0, 0);
    toolTip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, combo_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, kToolTipWidth);
    // The edit field takes the mouse over most of the box, the arrow is the box's own.
    for (HWND window : {combo_, edit()}) {
        TOOLINFOW tool = ToolOf(window, const_cast<wchar_t*>(L""));
        SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    updateToolTip(TextOf(combo_));
}

void MaskCombo::notified(WORD code) {
    if (code == CBN_EDITCHANGE) return updateToolTip(TextOf(combo_));
    // The edit field is given the chosen entry only after this notification.
    if (code == CBN_SELCHANGE) {
        return updateToolTip(ItemText(combo_, SendMessageW(combo_, CB_GETCURSEL, 0, 0)));
    }
}

void MaskCombo::resized() { updateToolTip(TextOf(combo_)); }

void MaskCombo::maskUsed() {
    const std::wstring mask = TextOf(combo_);
    choices_.use(Narrow(mask));
    // Emptying the list empties the box too; the mask stays as typed.
    showEntries();
    SendMessageW(
        combo_, CB_SETCURSEL,
        static_cast<WPARAM>(SendMessageW(combo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(mask.c_str()))),
        0);
    SetWindowTextW(combo_, mask.c_str());
}

std::wstring MaskCombo::toolTipText() const {
    std::vector<wchar_t> text(4096, L'\0');
    TOOLINFOW tool = ToolOf(edit(), text.data());
    SendMessageW(toolTip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
    return text.data();
}

void MaskCombo::showEntries() {
    SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
    for (const std::string& mask : choices_.entries()) {
        SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(mask).c_str()));
    }
}

void MaskCombo::updateToolTip(const std::wstring& mask) {
    tip_ = Wide(MaskBoxToolTip(Narrow(mask), Fits(edit(), mask)));
    for (HWND window : {combo_, edit()}) {
        TOOLINFOW tool = ToolOf(window, tip_.data());
        SendMessageW(toolTip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

HWND MaskCombo::edit() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo_, &info);
    return info.hwndItem != nullptr ? info.hwndItem : combo_;
}

}  // namespace kobrana::win32
