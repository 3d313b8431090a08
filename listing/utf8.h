#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobrana {

/// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

/// Appends `bytes` as UTF-8, each byte that is not part of a well-formed sequence becoming
/// U+FFFD, so that a file name in a legacy encoding is still listed and shown.
void AppendAsValidUtf8(std::string& out, std::string_view bytes);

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

}  // namespace kobrana
