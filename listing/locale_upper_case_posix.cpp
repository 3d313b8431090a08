#include <langinfo.h>
#include <locale.h>
#include <wctype.h>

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

}  // namespace

char32_t UpperCaseByLocale(char32_t character) {
    const locale_t locale = UnicodeLocale();
    if (locale == nullptr)
        return character >= U'a' && character <= U'z' ? character - 32 : character;
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), locale));
}

}  // namespace kobrana
