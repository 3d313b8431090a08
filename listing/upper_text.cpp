#include "upper_text.h"

#include "locale_upper_case.h"
#include "utf8.h"

namespace kobrana {
namespace {

// Names are mostly ASCII, and in most locales ASCII upper-cases to ASCII: then a byte table
// does it without decoding.
struct AsciiUpperTable {
    char upper[128];
    bool staysAscii = true;
};

const AsciiUpperTable& AsciiUpper() {
    static const AsciiUpperTable table = [] {
        AsciiUpperTable made;
        for (char32_t c = 0; c < 128; ++c) {
            const char32_t upper = UpperCaseByLocale(c);
            made.staysAscii = made.staysAscii && upper < 128;
            made.upper[c] = static_cast<char>(upper);
        }
        return made;
    }();
    return table;
}

}  // namespace

std::u32string UpperCodePoints(std::string_view text) {
    std::u32string upper = DecodeUtf8(text);
    for (char32_t& character : upper) character = UpperCaseByLocale(character);
    return upper;
}

void AppendUpperUtf8(std::string& out, std::string_view text) {
    const AsciiUpperTable& ascii = AsciiUpper();
    std::size_t at = 0;
    if (ascii.staysAscii) {
        // Writes the ASCII run in place; stops at the first other byte.
        const std::size_t start = out.size();
        out.resize(start + text.size());
        char* upper = out.data() + start;
        for (; at < text.size() && static_cast<unsigned char>(text[at]) < 0x80; ++at) {
            upper[at] = ascii.upper[static_cast<unsigned char>(text[at])];
        }
        out.resize(start + at);
    }
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t character = NextCodePoint(text, at);
        const char32_t upper = UpperCaseByLocale(character);
        if (upper == character) {
            out.append(text.substr(start, at - start));
        } else {
            AppendUtf8(out, upper);
        }
    }
}

}  // namespace kobrana
