#include "upper_text.h"

#include "locale_upper_case.h"
#include "utf8.h"

namespace kobrana {

std::u32string UpperCodePoints(std::string_view text) {
    std::u32string upper = DecodeUtf8(text);
    for (char32_t& character : upper) character = UpperCaseByLocale(character);
    return upper;
}

void AppendUpperUtf8(std::string& out, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x80) break;
        AppendUtf8(out, UpperCaseByLocale(byte));
        ++at;
    }
    if (at == text.size()) return;
    for (char32_t character : DecodeUtf8(text.substr(at))) {
        AppendUtf8(out, UpperCaseByLocale(character));
    }
}

}  // namespace kobrana
