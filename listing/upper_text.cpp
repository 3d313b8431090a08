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
    std::size_t at = 0;
    const AsciiUpperTable& ascii = AsciiUpper();
    if (ascii.staysAscii) {
        while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) {
            out.push_back(ascii.upper[static_cast<unsigned char>(text[at])]);
            ++at;
        }
    }
    if (at == text.size()) return;
    for (char32_t character : DecodeUtf8(text.substr(at))) {
        AppendUtf8(out, UpperCaseByLocale(character));
    }
}

}  // namespace kobrana
