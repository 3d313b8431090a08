/*
 * Upper-cases UTF-8 text either into code points, for comparing by character, or straight into
 * UTF-8 bytes appended to a caller's string.
 */
#include "upper_text.h"

#include "utf8.h"

namespace kobrana {

std::u32string UpperCodePoints(std::string_view text) {
    std::u32string upper;
    AssignUpperCodePoints(upper, text);
    return upper;
}

void AssignUpperCodePoints(std::u32string& out, std::string_view text) {
    out.clear();
    // NextCodePoint advances `at`; one code point out per character keeps indexes equal to
    // character positions, which SplitAroundExtension relies on.
    for (std::size_t at = 0; at < text.size();) out.push_back(UpperCase(NextCodePoint(text, at)));
}

void AppendUpperUtf8(std::string& out, std::string_view text) {
    // Writes the ASCII run in place, as ASCII upper-cases to ASCII; stops at the first other byte.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    char* upper = out.data() + start;
    std::size_t at = 0;
    for (; at < text.size() && static_cast<unsigned char>(text[at]) < 0x80; ++at) {
        upper[at] = static_cast<char>(AsciiUpperCase(static_cast<unsigned char>(text[at])));
    }
    // Cuts the unfilled tail so later appends follow directly: "abé" grows `out` by 4 bytes, keeps
    // 2, then É is appended.
    out.resize(start + at);
    while (at < text.size()) {
        const std::size_t begin = at;
        const char32_t character = NextCodePoint(text, at);
        const char32_t upperCase = UpperCase(character);
        if (upperCase == character) {
            out.append(text.substr(begin, at - begin));
        } else {
            AppendUtf8(out, upperCase);
        }
    }
}

}  // namespace kobrana
