/*
 * Compares UnicodeSimpleUpperCase with the C library's towupper_l for every value from 0 to
 * U+10FFFF, and fails with the number of differences and the first of them.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <wctype.h>

#include <cstdio>
#include <string>
#include <vector>

#include "listing/text/unicode_upper_case.h"

namespace kobrana {
namespace {

std::string Hex(char32_t character) {
    char text[16];
    // Pads to at least four digits, so 0x41 gives U+0041; the longest text here, U+10FFFF, takes
    // nine bytes with its terminator.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

// Every code point, so that a table regenerated from newer Unicode data shows each character
// whose upper case it changed.
TEST(UnicodeUpperCase, EqualsTheCUtf8CaseTableOfTheCLibrary) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (locale == nullptr) GTEST_SKIP() << "the C library has no C.UTF-8 locale";
    std::vector<std::string> differences;
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        const auto glibc =
            static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), locale));
        const char32_t table = UnicodeSimpleUpperCase(character);
        if (glibc != table) {
            differences.push_back(Hex(character) + ": table " + Hex(table) + ", C library " +
                                  Hex(glibc));
        }
    }
    // Freed before the assertion, which returns from the test when it fails.
    freelocale(locale);
    // The message is evaluated only on failure, so front() never meets an empty vector.
    ASSERT_TRUE(differences.empty())
        << differences.size() << " differences, first " << differences.front();
}

}  // namespace
}  // namespace kobrana
