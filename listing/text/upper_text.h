#pragma once

#include <string>
#include <string_view>

#include "listing/text/unicode_upper_case.h"

namespace kobrana {

namespace detail {

// Kana, the CJK ideographs and the Hangul syllables have no case: names in those scripts need no
// look into the case table.
constexpr bool HasNoCase(char32_t character) {
    return (character >= 0x3040 && character < 0xA000) ||
           (character >= 0xAC00 && character < 0xD7A4);
}

}  // namespace detail

/// `character` upper-cased by Unicode's simple case mapping, one character for one character.
inline char32_t UpperCase(char32_t character) {
    if (character < 128) return AsciiUpperCase(character);
    if (detail::HasNoCase(character)) return character;
    return UnicodeSimpleUpperCase(character);
}

/// `text` (well-formed UTF-8) upper-cased, as code points.
std::u32string UpperCodePoints(std::string_view text);

/// True when upper-casing `text` (well-formed UTF-8) changes a character outside ASCII.
bool UpperCasingChangesBeyondAscii(std::string_view text);

/// Appends `text` upper-cased, as UTF-8; used as a key to sort names.
void AppendUpperUtf8(std::string& out, std::string_view text);

}  // namespace kobrana
