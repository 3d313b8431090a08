#include "win32/wide_text.h"

#include "listing/text/utf8.h"

namespace kobrana::win32 {

// wchar_t is UTF-16 on Windows, so the core's char16_t text converts unit for unit.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring Wide(std::string_view text) {
    const std::u16string units = Utf16FromWtf8(text);
    return std::wstring(units.begin(), units.end());
}

std::string Narrow(std::wstring_view text) {
    const std::u16string units(text.begin(), text.end());
    std::string out;
    AppendWtf8(out, units);
    return out;
}

}  // namespace kobrana::win32
