/*
 * Converts text between UTF-8 and UTF-16 and counts the units a conversion would give. ASCII is
 * copied directly in both directions, and the helpers for UTF-8 do the rest.
 */
#include "column/utf16.h"

#include "listing/text/utf8.h"

namespace kobrana::column {

std::u16string Utf16Of(std::string_view utf8) {
    std::u16string out;
    // Enough for well-formed input: no character takes more UTF-16 units than UTF-8 bytes.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (static_cast<unsigned char>(utf8[at]) < 0x80) {
            out.push_back(static_cast<char16_t>(utf8[at++]));
            continue;
        }
        AppendUtf16(out, NextCodePoint(utf8, at));
    }
    return out;
}

void AppendUtf8Of(std::u16string_view utf16, std::string& out) {
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        const char16_t unit = utf16[at];
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        char32_t character = unit;
        if (IsHighSurrogate(unit) && at + 1 < utf16.size() && IsLowSurrogate(utf16[at + 1])) {
            // The increment consumes the low half, so that the loop does not meet it again as a
            // lone surrogate.
            character = SurrogatePairCodePoint(unit, utf16[++at]);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            character = 0xFFFD;
        }
        AppendUtf8(out, character);
    }
}

std::string Utf8Of(std::u16string_view utf16) {
    std::string out;
    // Only a first guess, exact for ASCII; a single unit can need three bytes, and the string then
    // grows.
    out.reserve(utf16.size());
    AppendUtf8Of(utf16, out);
    return out;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) units += Utf16UnitsAt(c);
    return units;
}

}  // namespace kobrana::column
