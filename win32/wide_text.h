#pragma once

#include <string>
#include <string_view>

namespace kobrana::win32 {

/// The UTF-16 text the W functions take, from the core's UTF-8 (WTF-8 for names the system gave).
std::wstring Wide(std::string_view text);

/// The core's WTF-8 of UTF-16 text from the system, lone surrogates kept.
std::string Narrow(std::wstring_view text);

/// The system's UTF-16 text as the column model holds it: the same units.
inline std::u16string Units(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace kobrana::win32
