#pragma once

namespace kobrana {

/// Upper-cases one character by the user's locale rules, one character for one character, so
/// that positions in an upper-cased text are positions in the original. Characters without a
/// single-character upper case (such as "ß") stay as they are.
char32_t UpperCaseByLocale(char32_t character);

}  // namespace kobrana
