#pragma once

#include <string>
#include <string_view>

#include "locale_upper_case.h"

namespace kobrana {

namespace detail {

// Names are mostly ASCII, or in scripts without case: those need no call into the locale.
struct AsciiUpperTable {
    char32_t upper[128];
    bool staysAscii = true;  // ASCII upper-cases to ASCII, as in every locale but a few
};

inline const AsciiUpperTable& AsciiUpper() {
    static const AsciiUpperTable table = [] {
        AsciiUpperTable made;
        for (char32_t c = 0; c < 128; ++c) {
            made.upper[c] = UpperCaseByLocale(c);
            made.staysAscii = made.staysAscii && made.upper[c] < 128;
        }
        return made;
    }();
    return table;
}

// Kana, the CJK ideographs and the Hangul syllables have no case in any locale.
constexpr bool HasNoCase(char32_t character) {
    return (character >= 0x3040 && character < 0xA000) ||
           (character >= 0xAC00 && character < 0xD7A4);
}

}  // namespace detail

/// `character` upper-cased by the user's locale, one character for one character.
inline char32_t UpperCase(char32_t character) {
    if (character < 128) return detail::AsciiUpper().upper[character];
    if (detail::HasNoCase(character)) return character;
    return UpperCaseByLocale(character);
}

/// `text` (well-formed UTF-8) upper-cased by the user's locale, as code points.
std::u32string UpperCodePoints(std::string_view text);

/// Appends `text` upper-cased by the user's locale, as UTF-8; used as a key to sort names.
void AppendUpperUtf8(std::string& out, std::string_view text);

}  // namespace kobrana
