#pragma once

namespace kobrana {

/// Upper-cases one character by Unicode's simple case mapping, one character for one character,
/// so that positions in an upper-cased text are positions in the original. The mapping is fixed,
/// like a file system's case table, and the same on every platform: a table generated from
/// Unicode's data, which never follows the user's locale, so "i" is "I" in Turkey too.
/// Characters without a single-character upper case (such as "ß") stay as they are.
char32_t UnicodeSimpleUpperCase(char32_t character);

/// The upper case of an ASCII character, the same in every case table.
constexpr char32_t AsciiUpperCase(char32_t character) {
    return character >= U'a' && character <= U'z' ? character - (U'a' - U'A') : character;
}

}  // namespace kobrana
