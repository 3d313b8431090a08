#include "listing/text/upper_text.h"

#include "listing/text/utf8.h"

namespace kobrana {

std::u32string UpperCodePoints(std::string_view text) {
    std::u32string upper;
    for (std::size_t at = 0; at < text.size();) upper.push_back(UpperCase(NextCodePoint(text, at)));
    return upper;
}

bool UpperCasingChangesBeyondAscii(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const char32_t character = NextCodePoint(text, at);
        if (UpperCase(character) != character) return true;
    }
    return false;
}

void AppendUpperUtf8(std::string& out, std::string_view text) {
    // Written in place into room for the text as long as it is: simple upper-casing keeps nearly
    // every character's length, and the few that grow make more room. Searching a column upper-
    // cases whole chunks of it, so this runs over millions of characters.
    std::size_t written = out.size();
    out.resize(written + text.size());
    std::string encoded;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            out[written++] = static_cast<char>(AsciiUpperCase(byte));
            ++at;
            continue;
        }
        const std::size_t begin = at;
        const char32_t character = NextCodePoint(text, at);
        const char32_t upperCase = UpperCase(character);
        std::string_view bytes = text.substr(begin, at - begin);
        if (upperCase != character) {
            encoded.clear();
            AppendUtf8(encoded, upperCase);
            bytes = encoded;
        }
        // Room for what is still to come, were it all to keep its length.
        const std::size_t needed = written + bytes.size() + (text.size() - at);
        if (needed > out.size()) out.resize(needed);
        out.replace(written, bytes.size(), bytes);
        written += bytes.size();
    }
    out.resize(written);
}

}  // namespace kobrana
