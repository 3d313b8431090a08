/*
 * Moves text between strings and the clipboard as CF_UNICODETEXT. Writing has two steps: one of
 * the builders fills a global memory block, then SetClipboardMemory hands it over or frees it, so
 * a builder's null result can be passed straight on. Reading copies the text out before the
 * clipboard is closed.
 */
#include "win32/clipboard_text.h"

#include <algorithm>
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

HGLOBAL UnicodeTextMemoryFromLines(std::string_view text) {
    // Each '\n' will need one more unit for its '\r', so the breaks are counted before the memory
    // is sized.
    const auto breaks = static_cast<SIZE_T>(std::count(text.begin(), text.end(), '\n'));
    const int units = text.empty() ? 0
                                   : MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                                         static_cast<int>(text.size()), nullptr, 0);
    // For "a\nb" there are 3 units and 1 break, so 5 units are allocated. Decoding starts at index
    // 1, and the loop writes a, \r, \n, b at 0 to 3 and the terminator at 4.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (units + breaks + 1) * sizeof(wchar_t));
    if (memory == nullptr) return nullptr;
    auto* out = static_cast<wchar_t*>(GlobalLock(memory));
    if (out == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    // Decoded behind room for the "\r"s, then moved forward with them put in: the writer never
    // passes the reader.
    wchar_t* decoded = out + breaks;
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), decoded, units);
    wchar_t* write = out;
    for (int read = 0; read < units; ++read) {
        const wchar_t unit = decoded[read];
        if (unit == L'\n') *write++ = L'\r';
        *write++ = unit;
    }
    *write = L'\0';
    GlobalUnlock(memory);
    return memory;
}

// Takes over `memory` whatever the outcome, so the caller must not use or free it afterwards.
bool SetClipboardMemory(HWND owner, HGLOBAL memory) {
    if (memory == nullptr) return false;
    if (!OpenClipboard(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it, and only then.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!taken) GlobalFree(memory);
    CloseClipboard();
    return taken;
}

bool SetClipboardText(HWND owner, std::wstring_view text) {
    return SetClipboardMemory(owner, UnicodeTextMemory(text));
}

std::optional<std::wstring> ClipboardText(HWND owner) {
    if (!OpenClipboard(owner)) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(memory))) {
            // The search for the terminator stops at the block's size, since another program may
            // have left the text unterminated. The copy is made while the block is locked.
            text.emplace(units, wcsnlen(units, GlobalSize(memory) / sizeof(wchar_t)));
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace kobrana::win32
