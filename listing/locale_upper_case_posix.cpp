#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstring>

#include "locale_upper_case.h"

namespace kobrana {
namespace {

// The user's character-type locale when it is a UTF-8 one (so that wide characters are Unicode
// code points); otherwise the built-in C.UTF-8, which still knows every script's case.
locale_t UnicodeLocale() {
    static const locale_t locale = [] {
        locale_t user = newlocale(LC_CTYPE_MASK, "", nullptr);
        if (user != nullptr && std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0) {
            return user;
        }
        if (user != nullptr) freelocale(user);
        return newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    }();
    return locale;
}

// Names are mostly ASCII; a table keeps the common case to one load.
const std::array<char32_t, 128>& AsciiUpperTable() {
    static const std::array<char32_t, 128> table = [] {
        std::array<char32_t, 128> upper{};
        const locale_t locale = UnicodeLocale();
        for (char32_t c = 0; c < upper.size(); ++c) {
            upper[c] = locale != nullptr          ? static_cast<char32_t>(towupper_l(c, locale))
                       : (c >= U'a' && c <= U'z') ? c - 32
                                                  : c;
        }
        return upper;
    }();
    return table;
}

// Kana, the CJK ideographs and the Hangul syllables have no case in any locale; many names are
// written in them, and this spares the library call.
bool HasNoCase(char32_t character) {
    return (character >= 0x3040 && character < 0xA000) ||
           (character >= 0xAC00 && character < 0xD7A4);
}

}  // namespace

char32_t UpperCaseByLocale(char32_t character) {
    if (character < 128) return AsciiUpperTable()[character];
    if (HasNoCase(character)) return character;
    const locale_t locale = UnicodeLocale();
    if (locale == nullptr) return character;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), locale));
}

}  // namespace kobrana
