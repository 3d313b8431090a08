/*
 * Finds and counts matches in a column without turning the whole text into one string. Searches
 * first test the caret's own line, then scan other lines in UTF-8 chunks through forEachChunk to
 * learn only which line holds a match, and finally match that one line again to get its columns.
 * Positions going in and out are in UTF-16 columns, while TextSearch works in bytes, and
 * MatchesOfLine converts between the two.
 */
#include "column/column_search.h"

#include <string>
#include <vector>

namespace kobrana::column {
namespace {

// Lines looked at in one go when searching backwards; each block is read in chunks.
constexpr TextIndex kBackwardBlock = 16384;

// The matches of one line, in UTF-16 columns.
std::vector<FoundText> MatchesOfLine(const ColumnText& text, const TextSearch& search,
                                     TextIndex line) {
    const std::string utf8 = Utf8Of(text.line(line));
    std::vector<FoundText> found;
    for (const TextSearch::Match& match : search.matchesIn(utf8)) {
        // A byte offset becomes a column by measuring the text before it: in "éa" the "a" starts
        // at byte 2, since "é" takes two bytes, but at column 1.
        const auto column = [&](std::size_t byte) {
            return static_cast<TextIndex>(Utf16Length(std::string_view(utf8).substr(0, byte)));
        };
        found.push_back({{line, column(match.start)}, {line, column(match.end)}});
    }
    return found;
}

std::optional<FoundText> FirstMatchFrom(const ColumnText& text, const TextSearch& search,
                                        TextIndex line, TextIndex column) {
    for (const FoundText& match : MatchesOfLine(text, search, line)) {
        if (match.start.column >= column) return match;
    }
    return std::nullopt;
}

std::optional<FoundText> LastMatchBefore(const ColumnText& text, const TextSearch& search,
                                         TextIndex line, TextIndex column) {
    std::optional<FoundText> last;
    for (const FoundText& match : MatchesOfLine(text, search, line)) {
        // Matches are taken to come in order of their start, so the last one that passes is the
        // nearest before the column.
        if (match.start.column < column) last = match;
    }
    return last;
}

// The first line of [first, last) that holds a match, or -1.
TextIndex FirstLineWithMatch(const ColumnText& text, const TextSearch& search, TextIndex first,
                             TextIndex last) {
    TextIndex found = -1;
    // The scan of each chunk gives a line counted from that chunk's start, or npos; adding
    // chunkLine makes it a line of the column. Returning false ends the walk at the first hit.
    text.forEachChunk(
        first, last, [&search](std::string_view chunk) { return search.firstLineWithMatch(chunk); },
        [&](std::string_view, std::size_t chunkLine, std::size_t line) {
            if (line == std::string_view::npos) return true;
            found = static_cast<TextIndex>(chunkLine + line);
            return false;
        });
    return found;
}

// The last line of [first, last) that holds a match, or -1; reads blocks from the end.
TextIndex LastLineWithMatch(const ColumnText& text, const TextSearch& search, TextIndex first,
                            TextIndex last) {
    // With lines [0, 40000) the blocks are [23616, 40000), [7232, 23616) and [0, 7232), so a match
    // near the end is found without reading the start.
    for (TextIndex blockEnd = last; blockEnd > first; blockEnd -= kBackwardBlock) {
        const TextIndex blockStart = std::max(first, blockEnd - kBackwardBlock);
        TextIndex found = -1;
        text.forEachChunk(
            blockStart, blockEnd,
            [&search](std::string_view chunk) { return search.lastLineWithMatch(chunk); },
            [&](std::string_view, std::size_t chunkLine, std::size_t line) {
                // Chunks within a block arrive from top to bottom, so the walk goes on to the
                // block's end and a later hit replaces an earlier one.
                if (line != std::string_view::npos)
                    found = static_cast<TextIndex>(chunkLine + line);
                return true;
            });
        if (found >= 0) return found;
    }
    return -1;
}

}  // namespace

std::optional<FoundText> FindNext(const ColumnText& text, const TextSearch& search,
                                  TextPosition from) {
    if (search.empty()) return std::nullopt;
    if (auto match = FirstMatchFrom(text, search, from.line, from.column)) return match;
    TextIndex line = FirstLineWithMatch(text, search, from.line + 1, text.lineCount());
    if (line < 0) line = FirstLineWithMatch(text, search, 0, from.line);
    // No other line matches, so what remains is a match on the starting line before from.column;
    // the search from column 0 finds it, or returns nothing.
    if (line < 0) line = from.line;
    return FirstMatchFrom(text, search, line, 0);
}

std::optional<FoundText> FindPrevious(const ColumnText& text, const TextSearch& search,
                                      TextPosition before) {
    if (search.empty()) return std::nullopt;
    if (auto match = LastMatchBefore(text, search, before.line, before.column)) return match;
    TextIndex line = LastLineWithMatch(text, search, 0, before.line);
    if (line < 0) line = LastLineWithMatch(text, search, before.line + 1, text.lineCount());
    if (line < 0) line = before.line;
    // The bound is exclusive, so one past the line's length lets in a match that starts at its
    // very end.
    return LastMatchBefore(text, search, line, static_cast<TextIndex>(text.line(line).size()) + 1);
}

std::size_t CountMatches(const ColumnText& text, const TextSearch& search, TextIndex first,
                         TextIndex last) {
    std::size_t count = 0;
    text.forEachChunk(
        first, last, [&search](std::string_view chunk) { return search.count(chunk); },
        [&](std::string_view, std::size_t, std::size_t found) {
            count += found;
            return true;
        });
    return count;
}

std::size_t CountMatchesBefore(const ColumnText& text, const TextSearch& search,
                               TextPosition position) {
    std::size_t count = 0;
    for (const FoundText& match : MatchesOfLine(text, search, position.line)) {
        // For matches starting at columns 2, 5 and 9, a position at column 5 gives 1: the count is
        // also the zero-based place of a match starting there.
        count += match.start.column < position.column ? 1 : 0;
    }
    return count;
}

}  // namespace kobrana::column
