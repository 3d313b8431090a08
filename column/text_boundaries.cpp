/*
 * Finds where characters and words begin and end in UTF-16 text by Unicode's grapheme and word
 * rules, and builds cursor steps, double-click selection and Backspace on them. A boundary test
 * reads the code points around a position and takes their classes from BreakPropertiesOf; the
 * first rule that applies decides, so the order of the tests matters. WordScanner applies the word
 * rules, and Pieces sorts what it finds into words, blanks and punctuation for the steps. Both
 * read the caller's text through a view, so it must outlive them.
 */
#include "column/text_boundaries.h"

#include <algorithm>

#include "column/text_break_table.h"
#include "listing/text/utf8.h"

namespace kobrana::column {

namespace {

// A code point with the half-open range of UTF-16 units it takes: two for a surrogate pair, one
// otherwise.
struct CodePoint {
    char32_t value = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};

// Needs `at` < text.size(). A surrogate without its partner comes back as a code point of its own,
// one unit long, so a scan moves on even through malformed text.
CodePoint At(std::u16string_view text, std::size_t at) {
    if (at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1])) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        const char32_t value =
            0x10000 + ((char32_t{text[at]} - 0xD800) << 10) + (char32_t{text[at + 1]} - 0xDC00);
        return {value, at, at + 2};
    }
    return {text[at], at, at + 1};
}

// Needs `at` > 0 and no greater than the text's size, as it reads the unit before `at`.
CodePoint Before(std::u16string_view text, std::size_t at) {
    if (at >= 2 && IsLowSurrogate(text[at - 1]) && IsHighSurrogate(text[at - 2])) {
        return At(text, at - 2);
    }
    return {text[at - 1], at - 1, at};
}

// Reads the units on both sides, so callers rule out the text's start and end first.
bool SplitsPair(std::u16string_view text, std::size_t at) {
    return IsHighSurrogate(text[at - 1]) && IsLowSurrogate(text[at]);
}

// ---- Grapheme clusters

GraphemeBreak GraphemeOf(CodePoint c) { return BreakPropertiesOf(c.value).grapheme; }

bool IsControlLike(GraphemeBreak type) {
    return type == GraphemeBreak::Control || type == GraphemeBreak::CR || type == GraphemeBreak::LF;
}

// Regional indicators pair up into flags from the first of a run on.
bool EndsOddRunOfRegionalIndicators(std::u16string_view text, std::size_t at) {
    std::size_t count = 0;
    for (; at > 0; ++count) {
        const CodePoint c = Before(text, at);
        if (GraphemeOf(c) != GraphemeBreak::RegionalIndicator) break;
        at = c.start;
    }
    // An odd count means the indicator before `at` still waits for its partner. In a run of four,
    // one stands before the first gap and two before the second, so the run splits into two flags
    // there.
    return count % 2 == 1;
}

// ---- Words

bool IsSeparator(WordBreak type) {
    return type == WordBreak::CR || type == WordBreak::LF || type == WordBreak::Newline;
}

bool IsIgnorable(WordBreak type) {
    return type == WordBreak::Extend || type == WordBreak::Format || type == WordBreak::ZWJ;
}

bool IsAHLetter(WordBreak type) {
    return type == WordBreak::ALetter || type == WordBreak::HebrewLetter;
}

bool IsMidNumLetQ(WordBreak type) {
    return type == WordBreak::MidNumLet || type == WordBreak::SingleQuote;
}

// A file's name is read part by part: the column breaks words at the dots, colons and
// underscores that Unicode keeps inside them, so a step stops at each part of a path and before
// its extension. Chinese and Japanese have no blanks between words and no dictionary here to
// find them, so a run of Han characters, or of Hiragana, is one word, as a run of Katakana is by
// Unicode's own rules; a step per character would make a word step no quicker than a
// character step.
bool BreaksWordsInFileNames(char32_t c) {
    return c == U'.' || c == U':' || c == U'_' || c == U'\uFF0E' || c == U'\uFF1A' ||
           c == U'\uFF3F';
}

// A code point as the word rules see it. `run` stays Other unless the column's rules put the
// character in a Han or Hiragana run.
struct WordUnit {
    WordBreak type = WordBreak::Other;
    bool pictographic = false;
    BreakScript run = BreakScript::Other;
    std::size_t start = 0;
    std::size_t end = 0;
};

class WordScanner {
  public:
    WordScanner(std::u16string_view text, WordRules rules) : text_(text), rules_(rules) {}

    WordUnit unit(CodePoint c) const {
        const BreakProperties properties = BreakPropertiesOf(c.value);
        WordUnit unit{properties.word, properties.extendedPictographic, BreakScript::Other, c.start,
                      c.end};
        // Marks, format characters and joiners keep their class under the column's rules too, or
        // they would come loose from the character they belong to.
        if (rules_ == WordRules::Unicode || IsIgnorable(unit.type)) return unit;
        // As Other, the character takes part in no joining rule, so "name.txt" breaks on both
        // sides of its dot.
        if (BreaksWordsInFileNames(c.value)) unit.type = WordBreak::Other;
        if (properties.script == BreakScript::Han ||
            (properties.script == BreakScript::Hiragana && unit.type == WordBreak::Other)) {
            unit.type = WordBreak::Other;
            unit.run = properties.script;
        }
        return unit;
    }
    WordUnit unitAt(std::size_t at) const { return unit(At(text_, at)); }
    WordUnit unitBefore(std::size_t at) const { return unit(Before(text_, at)); }

    /// The unit before `at` that the rules after the fourth see: Extend, Format and ZWJ belong
    /// to the character before them, unless they follow a line break or start the text.
    WordUnit effectiveBefore(std::size_t at) const {
        // The result carries the base character's own start, so a caller can go on from there to
        // the unit before it: for "e" and U+0301 it is the "e" at 0.
        WordUnit unit = unitBefore(at);
        while (IsIgnorable(unit.type) && unit.start > 0) {
            const WordUnit previous = unitBefore(unit.start);
            if (IsSeparator(previous.type)) break;
            unit = previous;
        }
        return unit;
    }
    /// The first unit from `at` on that is not Extend, Format or ZWJ, if any.
    bool effectiveFrom(std::size_t at, WordUnit& found) const {
        // `found` is overwritten even when the search fails, so it means something only after a
        // true result.
        for (; at < text_.size(); at = found.end) {
            found = unitAt(at);
            if (!IsIgnorable(found.type)) return true;
        }
        return false;
    }

    bool isBoundary(std::size_t at) const;
    std::size_t next(std::size_t at) const {
        // Moves at least one code point, then on to a boundary. The loop ends at the latest at the
        // text's end, which isBoundary() accepts before At() could read past it.
        std::size_t end = at < text_.size() ? At(text_, at).end : text_.size();
        while (!isBoundary(end)) end = At(text_, end).end;
        return end;
    }
    std::size_t previous(std::size_t at) const {
        // Needs `at` no greater than the text's size; the loop ends at 0 at the latest, which is
        // always a boundary.
        std::size_t start = at > 0 ? Before(text_, at).start : 0;
        while (!isBoundary(start)) start = Before(text_, start).start;
        return start;
    }

  private:
    // Counts like EndsOddRunOfRegionalIndicators, but over effective units, so a mark between two
    // indicators does not end the run.
    bool endsOddRunOfRegionalIndicators(std::size_t at) const {
        std::size_t count = 0;
        for (; at > 0; ++count) {
            const WordUnit unit = effectiveBefore(at);
            if (unit.type != WordBreak::RegionalIndicator) break;
            at = unit.start;
        }
        return count % 2 == 1;
    }

    std::u16string_view text_;
    WordRules rules_;
};

bool WordScanner::isBoundary(std::size_t at) const {
    if (at == 0 || at >= text_.size()) return true;
    if (SplitsPair(text_, at)) return false;
    const WordUnit rawLeft = unitBefore(at);
    const WordUnit right = unitAt(at);
    using W = WordBreak;
    // The rules down to the ignorable one look at the direct neighbours; skipping marks and
    // joiners first would hide the very units they test.
    if (rawLeft.type == W::CR && right.type == W::LF) return false;
    if (IsSeparator(rawLeft.type) || IsSeparator(right.type)) return true;
    if (rawLeft.type == W::ZWJ && right.pictographic) return false;
    if (rawLeft.type == W::WSegSpace && right.type == W::WSegSpace) return false;
    // A mark, format character or joiner stays with whatever stands before it, even a blank; a
    // line break before it has already returned true.
    if (IsIgnorable(right.type)) return false;

    // From here on the neighbours are effective units: one more on each side serves the rules that
    // need three characters.
    const WordUnit left = effectiveBefore(at);
    WordUnit beforeLeft;
    const bool hasBeforeLeft = left.start > 0;
    if (hasBeforeLeft) beforeLeft = effectiveBefore(left.start);
    WordUnit afterRight;
    const bool hasAfterRight = effectiveFrom(right.end, afterRight);
    const W l = left.type;
    const W r = right.type;
    // CR stands in for a missing neighbour. No rule below asks for it, so a missing neighbour
    // never completes a rule.
    const W ll = hasBeforeLeft ? beforeLeft.type : W::CR;
    const W rr = hasAfterRight ? afterRight.type : W::CR;

    if (IsAHLetter(l) && IsAHLetter(r)) return false;
    // This rule and the next keep a mark between two letters inside the word, one for the gap
    // before the mark and one for the gap after. In "can't" position 3 joins through `rr` and
    // position 4 through `ll`; in "can'" no letter follows, so the quote breaks off.
    if (IsAHLetter(l) && (r == W::MidLetter || IsMidNumLetQ(r)) && IsAHLetter(rr)) return false;
    if (IsAHLetter(ll) && (l == W::MidLetter || IsMidNumLetQ(l)) && IsAHLetter(r)) return false;
    if (l == W::HebrewLetter && r == W::SingleQuote) return false;
    if (l == W::HebrewLetter && r == W::DoubleQuote && rr == W::HebrewLetter) return false;
    if (ll == W::HebrewLetter && l == W::DoubleQuote && r == W::HebrewLetter) return false;
    if (l == W::Numeric && (r == W::Numeric || IsAHLetter(r))) return false;
    if (IsAHLetter(l) && r == W::Numeric) return false;
    // The same pair of gaps for digits, here after the mark and below before it: "1,000" is one
    // word.
    if (ll == W::Numeric && (l == W::MidNum || IsMidNumLetQ(l)) && r == W::Numeric) return false;
    if (l == W::Numeric && (r == W::MidNum || IsMidNumLetQ(r)) && rr == W::Numeric) return false;
    if (l == W::Katakana && r == W::Katakana) return false;
    if ((IsAHLetter(l) || l == W::Numeric || l == W::Katakana || l == W::ExtendNumLet) &&
        r == W::ExtendNumLet) {
        return false;
    }
    if (l == W::ExtendNumLet && (IsAHLetter(r) || r == W::Numeric || r == W::Katakana)) {
        return false;
    }
    // Two indicators join only when the left one opens a flag, that is, when an odd number of them
    // stands before `at`.
    if (l == W::RegionalIndicator && r == W::RegionalIndicator) {
        return !endsOddRunOfRegionalIndicators(at);
    }
    // Applies to the column's rules alone. Han beside Hiragana still breaks, as the scripts must
    // be equal.
    if (left.run != BreakScript::Other && left.run == right.run) return false;
    return true;
}

// ---- The column's steps

enum class Piece { Word, Blank, Punctuation };

// The column's word boundaries in one line, with a kind for each piece between them. Word pieces
// stay separate steps, while neighbouring blanks or punctuation can be joined into a run.
class Pieces {
  public:
    explicit Pieces(std::u16string_view line) : line_(line), words_(line, WordRules::Column) {}

    std::size_t size() const { return line_.size(); }
    /// The start of the piece that the unit at `at` belongs to.
    std::size_t startAround(std::size_t at) const {
        return words_.isBoundary(at) ? at : words_.previous(at);
    }
    std::size_t next(std::size_t at) const { return words_.next(at); }
    std::size_t previous(std::size_t at) const { return words_.previous(at); }

    // `start` must be a piece's start before the line's end, since the first code point alone
    // decides the kind.
    Piece pieceAt(std::size_t start) const {
        const CodePoint c = At(line_, start);
        if (IsBlank(c.value)) return Piece::Blank;
        const WordUnit unit = words_.unit(c);
        using W = WordBreak;
        const bool lettersOrDigits = IsAHLetter(unit.type) || unit.type == W::Numeric ||
                                     unit.type == W::Katakana || unit.type == W::ExtendNumLet;
        if (lettersOrDigits || unit.type == W::RegionalIndicator || unit.pictographic ||
            unit.run != BreakScript::Other) {
            return Piece::Word;
        }
        return Piece::Punctuation;
    }
    /// Whether pieces of `kind` side by side make one step.
    static bool joins(Piece kind) { return kind != Piece::Word; }

    // `end` must be a piece's start or the line's end; it comes back unchanged when the piece
    // there is of another kind.
    std::size_t endOfRun(std::size_t end, Piece kind) const {
        while (end < size() && pieceAt(end) == kind) end = next(end);
        return end;
    }
    std::size_t startOfRun(std::size_t start, Piece kind) const {
        while (start > 0) {
            const std::size_t before = previous(start);
            if (pieceAt(before) != kind) break;
            start = before;
        }
        return start;
    }

  private:
    std::u16string_view line_;
    WordScanner words_;
};

}  // namespace

bool IsBlank(char32_t c) {
    constexpr std::u32string_view kBlanks =
        U"\t\n\v\f\r \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    // U+2000 to U+200A are tested as a range; the zero-width space U+200B just after them is no
    // blank.
    return (c >= 0x2000 && c <= 0x200A) || kBlanks.find(c) != std::u32string_view::npos;
}

bool IsGraphemeBoundary(std::u16string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) return true;
    if (SplitsPair(text, at)) return false;
    const CodePoint leftPoint = Before(text, at);
    const CodePoint rightPoint = At(text, at);
    const GraphemeBreak left = GraphemeOf(leftPoint);
    const GraphemeBreak right = GraphemeOf(rightPoint);
    using G = GraphemeBreak;
    if (left == G::CR && right == G::LF) return false;
    // Decided before the joining rules, so a mark after a line break starts a cluster of its own.
    if (IsControlLike(left) || IsControlLike(right)) return true;
    // These three rules keep a Hangul syllable whole: leading consonants, then vowels, then
    // trailing consonants, where a composed LV or LVT syllable counts as ending in its last part.
    if (left == G::L && (right == G::L || right == G::V || right == G::LV || right == G::LVT)) {
        return false;
    }
    if ((left == G::LV || left == G::V) && (right == G::V || right == G::T)) return false;
    if ((left == G::LVT || left == G::T) && right == G::T) return false;
    if (right == G::Extend || right == G::ZWJ || right == G::SpacingMark) return false;
    if (left == G::Prepend) return false;
    if (left == G::ZWJ && BreakPropertiesOf(rightPoint.value).extendedPictographic) {
        // An emoji, its modifiers and a joiner go on with the emoji after.
        std::size_t start = leftPoint.start;
        // Walks back from the joiner over Extend characters to look for an emoji. In U+1F468
        // U+200D U+1F469 it meets U+1F468 at once, so there is no boundary after the joiner.
        while (start > 0) {
            const CodePoint c = Before(text, start);
            const BreakProperties properties = BreakPropertiesOf(c.value);
            if (properties.extendedPictographic) return false;
            if (properties.grapheme != G::Extend) break;
            start = c.start;
        }
        return true;
    }
    if (left == G::RegionalIndicator && right == G::RegionalIndicator) {
        return !EndsOddRunOfRegionalIndicators(text, at);
    }
    return true;
}

bool IsWordBoundary(std::u16string_view text, std::size_t at, WordRules rules) {
    return WordScanner(text, rules).isBoundary(at);
}

std::size_t NextGraphemeBoundary(std::u16string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    std::size_t end = At(text, at).end;
    while (!IsGraphemeBoundary(text, end)) end = At(text, end).end;
    return end;
}

// Needs `at` no greater than the text's size; StepBack and DeletionStartBefore clamp it first.
std::size_t PreviousGraphemeBoundary(std::u16string_view text, std::size_t at) {
    if (at == 0) return 0;
    std::size_t start = Before(text, at).start;
    while (!IsGraphemeBoundary(text, start)) start = Before(text, start).start;
    return start;
}

std::size_t StepForward(std::u16string_view line, std::size_t at, TextStep step) {
    if (at >= line.size()) return line.size();
    if (step == TextStep::Character) return NextGraphemeBoundary(line, at);
    const Pieces pieces(line);
    // `at` may stand inside a piece, whose kind only its start tells.
    const Piece kind = pieces.pieceAt(pieces.startAround(at));
    std::size_t end = pieces.next(at);
    if (Pieces::joins(kind)) end = pieces.endOfRun(end, kind);
    // In "foo  bar" a step from 0 ends the word at 3 and takes the blanks up to 5.
    return pieces.endOfRun(end, Piece::Blank);
}

std::size_t StepBack(std::u16string_view line, std::size_t at, TextStep step) {
    if (at == 0) return 0;
    if (step == TextStep::Character)
        return PreviousGraphemeBoundary(line, std::min(at, line.size()));
    const Pieces pieces(line);
    std::size_t start = pieces.previous(std::min(at, line.size()));
    // Blanks are crossed first, then the piece before them: in "foo bar" a step from 4 finds the
    // blank at 3 and goes on to 0.
    if (pieces.pieceAt(start) == Piece::Blank) {
        start = pieces.startOfRun(start, Piece::Blank);
        if (start == 0) return 0;
        start = pieces.previous(start);
    }
    const Piece kind = pieces.pieceAt(start);
    return Pieces::joins(kind) ? pieces.startOfRun(start, kind) : start;
}

std::pair<std::size_t, std::size_t> WordAround(std::u16string_view line, std::size_t at) {
    if (line.empty()) return {0, 0};
    const Pieces pieces(line);
    // A position at or past the line's end selects the last piece.
    at = std::min(at, line.size() - 1);
    std::size_t start = pieces.startAround(at);
    std::size_t end = pieces.next(at);
    const Piece kind = pieces.pieceAt(start);
    // Runs grow both ways: in "a --b" position 3 gives {2, 4}.
    if (Pieces::joins(kind)) {
        start = pieces.startOfRun(start, kind);
        end = pieces.endOfRun(end, kind);
    }
    return {start, end};
}

std::size_t DeletionStartBefore(std::u16string_view line, std::size_t at) {
    if (at == 0) return 0;
    at = std::min(at, line.size());
    const std::size_t clusterStart = PreviousGraphemeBoundary(line, at);
    // A single emoji or regional indicator before `at` makes the whole cluster go.
    for (std::size_t i = clusterStart; i < at;) {
        const CodePoint c = At(line, i);
        const BreakProperties properties = BreakPropertiesOf(c.value);
        if (properties.extendedPictographic ||
            properties.grapheme == GraphemeBreak::RegionalIndicator) {
            return clusterStart;
        }
        i = c.end;
    }
    // For "e" and U+0301 with `at` 2 this is 1, so the mark goes and the letter stays.
    return Before(line, at).start;
}

}  // namespace kobrana::column
