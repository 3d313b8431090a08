/*
 * Checks, repairs and converts text between UTF-8, UTF-16 and single code points. One strict check
 * of the sequence at a position decides what counts as well-formed, and validation, repair and the
 * conversion to UTF-16 all step through their input by the length it returns. WTF-8, which also
 * holds unpaired surrogates, is told apart by a second check made only where the strict one fails.
 */
#include "listing/text/utf8.h"

#include <cstddef>
#include <cstdint>

namespace kobrana {
namespace {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Length of the well-formed sequence starting at `at`, or 0 when the byte there starts none.
// Rejects overlong forms, surrogates and code points above U+10FFFF.
std::size_t WellFormedLengthAt(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    // The bounds test comes first, so a sequence cut off by the end of the text is rejected
    // without reading past it.
    const auto continuation = [&](std::size_t i) {
        return at + i < bytes.size() && (byte(i) & 0xC0) == 0x80;
    };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
        if (lead == 0xED && byte(1) > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;  // overlong
        if (lead == 0xF4 && byte(1) > 0x8F) return 0;  // above U+10FFFF
        return 4;
    }
    // Reached by a stray continuation byte, by C0 and C1, and by F5 to FF.
    return 0;
}

// A surrogate encoded like a code point, ED A0..BF 80..BF, as WTF-8 holds one unpaired.
bool IsEncodedSurrogateAt(std::string_view bytes, std::size_t at) {
    return at + 2 < bytes.size() && static_cast<std::uint8_t>(bytes[at]) == 0xED &&
           (static_cast<std::uint8_t>(bytes[at + 1]) & 0xE0) == 0xA0 &&
           (static_cast<std::uint8_t>(bytes[at + 2]) & 0xC0) == 0x80;
}

#ifdef _WIN32
constexpr bool kNamesAreWtf8 = true;
#else
constexpr bool kNamesAreWtf8 = false;
#endif

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = WellFormedLengthAt(bytes, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

void AppendAsValidUtf8(std::string& out, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = WellFormedLengthAt(bytes, at);
        if (length == 0) {
            AppendUtf8(out, kReplacementCharacter);
            // The unpaired surrogate ED A0 80 becomes one U+FFFD where names are WTF-8 and three
            // elsewhere, since A0 and 80 start no sequence either. Stepping by one byte otherwise
            // lets a valid character right after a broken one survive.
            at += kNamesAreWtf8 && IsEncodedSurrogateAt(bytes, at) ? 3 : 1;
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    // Enough for any text, as each code point takes at least one byte.
    decoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) decoded.push_back(NextCodePoint(text, at));
    return decoded;
}

void AppendUtf16(std::u16string& out, char32_t character) {
    if (character < 0x10000) {
        out.push_back(static_cast<char16_t>(character));
    } else {
        // U+1F600 leaves 0xF600 after the subtraction: its upper ten bits give D83D, its lower ten
        // DE00.
        out.push_back(static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF)));
    }
}

// Surrogates are not refused: U+D800 comes out as ED A0 80, which AppendWtf8 relies on for
// unpaired units.
void AppendUtf8(std::string& out, char32_t character) {
    if (character < 0x80) {
        out.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (character >> 6)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else if (character < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (character >> 12)));
        out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (character >> 18)));
        out.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
}

void AppendWtf8(std::string& out, std::u16string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (IsHighSurrogate(unit) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
            // The increment consumes the low surrogate, so the loop does not meet it again as an
            // unpaired unit.
            AppendUtf8(out, SurrogatePairCodePoint(unit, text[++at]));
        } else {
            AppendUtf8(out, unit);
        }
    }
}

std::u16string Utf16FromWtf8(std::string_view text) {
    std::u16string utf16;
    utf16.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = WellFormedLengthAt(text, at);
        // An encoded surrogate fails the strict check but is still decoded below; only other
        // malformed bytes turn into U+FFFD, one for each byte.
        if (length == 0 && !IsEncodedSurrogateAt(text, at)) {
            utf16.push_back(static_cast<char16_t>(kReplacementCharacter));
            ++at;
            continue;
        }
        AppendUtf16(utf16, NextCodePoint(text, at));
    }
    return utf16;
}

}  // namespace kobrana
