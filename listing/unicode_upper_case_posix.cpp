#include <locale.h>
#include <wctype.h>

#include "unicode_upper_case.h"

namespace kobrana {
namespace {

// C.UTF-8's case table is Unicode's simple case mapping, whatever the user's own locale is.
locale_t UnicodeCaseLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

}  // namespace

char32_t UnicodeSimpleUpperCase(char32_t character) {
    const locale_t locale = UnicodeCaseLocale();
    // Without C.UTF-8 only ASCII letters have a case, still the same for every user.
    if (locale == nullptr) return AsciiUpperCase(character);
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), locale));
}

}  // namespace kobrana
