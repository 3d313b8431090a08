#pragma once

#include <string>
#include <string_view>

#include "listing/text/utf8.h"

namespace kobrana::column {

/// Well-formed UTF-8, as line sources hand it out, in UTF-16.
std::u16string Utf16Of(std::string_view utf8);

/// Appends `utf16` as UTF-8; a lone surrogate becomes U+FFFD, as it has no UTF-8 of its own.
void AppendUtf8Of(std::u16string_view utf16, std::string& out);
std::string Utf8Of(std::u16string_view utf16);

/// The UTF-16 units that begin at a byte of well-formed UTF-8: each character is one unit, or
/// two when it takes four bytes.
inline std::size_t Utf16UnitsAt(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<std::size_t>((byte & 0xC0) != 0x80) + static_cast<std::size_t>(byte >= 0xF0);
}

/// How many UTF-16 units well-formed UTF-8 `utf8` makes.
std::size_t Utf16Length(std::string_view utf8);

/// Up to `count` units of `text` from unit `from` on; nothing when `from` lies past its end.
inline std::u16string_view Mid(std::u16string_view text, long long from, long long count = -1) {
    if (from < 0) from = 0;
    if (static_cast<std::size_t>(from) >= text.size()) return {};
    return text.substr(static_cast<std::size_t>(from),
                       count < 0 ? std::u16string_view::npos : static_cast<std::size_t>(count));
}

}  // namespace kobrana::column
