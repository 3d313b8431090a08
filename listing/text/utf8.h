#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobrana {

/// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

/// Appends `bytes` as UTF-8, each byte that is not part of a well-formed sequence becoming
/// U+FFFD, so that a file name in a legacy encoding is still listed and shown. On Windows, where
/// names are WTF-8, the three bytes of an unpaired surrogate are one U+FFFD, as they are one
/// character of the name.
void AppendAsValidUtf8(std::string& out, std::string_view bytes);

/// Appends UTF-16 `text` as WTF-8: UTF-8, with each unpaired surrogate encoded like a code point
/// of its own, so that any name the system gives survives the way back.
void AppendWtf8(std::string& out, std::u16string_view text);

/// The UTF-16 of WTF-8 `text`, the inverse of AppendWtf8. Bytes that start no sequence become
/// U+FFFD.
std::u16string Utf16FromWtf8(std::string_view text);

/// Decodes the character of well-formed UTF-8 `text` that starts at byte `at`, and moves `at`
/// past it.
inline char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const std::size_t continuations = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t character = lead & (0x3F >> continuations);
    for (std::size_t i = 0; i < continuations && at < text.size(); ++i) {
        character = (character << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return character;
}

/// Decodes well-formed UTF-8 into code points.
std::u32string DecodeUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t character);

inline bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
inline bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }
/// The character a high and a low surrogate stand for together.
inline char32_t SurrogatePairCodePoint(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}
/// Appends `character` as one UTF-16 unit, or as a surrogate pair beyond the first plane.
void AppendUtf16(std::u16string& out, char32_t character);

}  // namespace kobrana
