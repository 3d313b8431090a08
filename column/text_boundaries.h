#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace kobrana::column {

/// How far a move left or right goes: over one character as a reader sees it, or over a word.
enum class TextStep { Character, Word };

/// Unicode's word rules as they stand, or as the column tailors them for file names.
enum class WordRules { Unicode, Column };

/// Unicode's separators and the controls that space text, as the platforms' text classes count
/// blanks.
bool IsBlank(char32_t c);

// Positions are in UTF-16 units of `text`. A position between the two halves of a surrogate pair
// is never a boundary; the start and the end of a text always are.

/// Whether an extended grapheme cluster, what a reader takes for one character (a letter with
/// its marks, a Hangul syllable, an emoji sequence, a flag), starts or ends at `at`.
bool IsGraphemeBoundary(std::u16string_view text, std::size_t at);
/// Whether a word, a blank or a run of blanks, or a piece of punctuation starts or ends at `at`.
bool IsWordBoundary(std::u16string_view text, std::size_t at, WordRules rules);

/// The first grapheme boundary after `at`, or the text's end.
std::size_t NextGraphemeBoundary(std::u16string_view text, std::size_t at);
/// The last grapheme boundary before `at`, or 0.
std::size_t PreviousGraphemeBoundary(std::u16string_view text, std::size_t at);

/// Where a step on from `at` lands in a line: past the character there, or past the word there
/// and the blanks after it. A word is as the column's word rules find it; punctuation that
/// follows punctuation, as in "://" or "\\", is one step with it.
std::size_t StepForward(std::u16string_view line, std::size_t at, TextStep step);
/// Where a step back from `at` lands: at the start of the character before, or of the word that
/// `at` stands in or, when it stands at a word's start or in blanks, of the word before.
std::size_t StepBack(std::u16string_view line, std::size_t at, TextStep step);
/// The word, the blanks or the punctuation that the unit at `at` belongs to, as a double click
/// selects it: its start and its end.
std::pair<std::size_t, std::size_t> WordAround(std::u16string_view line, std::size_t at);
/// Where Backspace at `at` deletes back to: one code point, so that a mark comes off and leaves
/// its letter, but a whole emoji sequence or flag, which a code point alone would break apart.
std::size_t DeletionStartBefore(std::u16string_view line, std::size_t at);

}  // namespace kobrana::column
