#include "win32/clipboard_text.h"

#include <cstring>

namespace kobrana::win32 {

HGLOBAL UnicodeTextMemory(std::wstring_view text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return nullptr;
    auto* units = static_cast<wchar_t*>(GlobalLock(memory));
    if (units == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
    units[text.size()] = L'\0';
    GlobalUnlock(memory);
    return memory;
}

bool SetClipboardText(HWND owner, std::wstring_view text) {
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HGLOBAL memory = UnicodeTextMemory(text);
    // The clipboard owns the memory once it has taken it, and only then.
    const bool taken = memory != nullptr && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!taken && memory != nullptr) GlobalFree(memory);
    CloseClipboard();
    return taken;
}

std::optional<std::wstring> ClipboardText(HWND owner) {
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(memory))) {
            text.emplace(units, wcsnlen(units, GlobalSize(memory) / sizeof(wchar_t)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace kobrana::win32
