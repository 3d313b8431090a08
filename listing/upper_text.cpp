#include "upper_text.h"

#include "utf8.h"

namespace kobrana {

std::u32string UpperCodePoints(std::string_view text) {
    std::u32string upper = DecodeUtf8(text);
    for (char32_t& character : upper) character = UpperCase(character);
    return upper;
}

void AppendUpperUtf8(std::string& out, std::string_view text) {
    const detail::AsciiUpperTable& ascii = detail::AsciiUpper();
    std::size_t at = 0;
    if (ascii.staysAscii) {
        // Writes the ASCII run in place; stops at the first other byte.
        const std::size_t start = out.size();
        out.resize(start + text.size());
        char* upper = out.data() + start;
        for (; at < text.size() && static_cast<unsigned char>(text[at]) < 0x80; ++at) {
            upper[at] = static_cast<char>(ascii.upper[static_cast<unsigned char>(text[at])]);
        }
        out.resize(start + at);
    }
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t character = NextCodePoint(text, at);
        const char32_t upper = UpperCase(character);
        if (upper == character) {
            out.append(text.substr(start, at - start));
        } else {
            AppendUtf8(out, upper);
        }
    }
}

}  // namespace kobrana
