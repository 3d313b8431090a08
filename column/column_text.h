#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "column/chunks_in_order.h"
#include "column/utf16.h"
#include "listing/command/line_source.h"

namespace kobrana::column {

/// Lines, and UTF-16 columns within a line; as wide as a size on every platform.
using TextIndex = long long;

/// A place in the text: a line and a UTF-16 column within it.
struct TextPosition {
    TextIndex line = 0;
    TextIndex column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

/// The text of a column: untouched line sources with the user's edits laid over them as a list
/// of pieces, each a run of source lines or of lines the user made. An edit adds only the lines
/// it makes and rearranges the pieces, so it never copies the column. Copies share the lines.
///
/// There is always at least one line; an empty text is one empty line. A view supplies nothing
/// but the sources; it asks for the lines it shows and hands in the text the user typed.
class ColumnText {
  public:
    ColumnText();

    /// Puts the lines of `source` after the last line; they replace an empty text.
    void appendSource(std::shared_ptr<const LineSource> source);

    TextIndex lineCount() const { return lineStarts_.back(); }
    bool isEmpty() const;
    std::u16string line(TextIndex index) const;
    /// The position after the last character.
    TextPosition end() const;

    /// A run of `count` lines starting at line `first` of a source, or of the lines users made.
    struct Piece {
        int source;  // index into the sources, or kUserLines
        TextIndex first;
        TextIndex count;
        bool operator==(const Piece&) const = default;
    };
    static constexpr int kUserLines = -1;

    /// What an edit did to the list of pieces: at index `at`, `removed` gave way to `inserted`.
    /// Lines once made are never dropped, so a splice can be applied and reverted at any time
    /// to the text it came from.
    struct Splice {
        std::size_t at = 0;
        std::vector<Piece> removed;
        std::vector<Piece> inserted;
    };

    struct Replaced {
        /// The position after the inserted text.
        TextPosition end;
        Splice splice;
    };
    /// Replaces the text from `from` to `to` (from ≤ to) by `text`, whose lines are joined by '\n'.
    Replaced replace(TextPosition from, TextPosition to, std::u16string_view text);
    void apply(const Splice& splice);
    void revert(const Splice& splice);

    /// Appends the UTF-8 of the text from `from` to `to`, lines joined by '\n', to `out`: any
    /// byte container with append(data, size), reserve() and size(), so that a view fills its
    /// own clipboard buffer without a copy in between.
    template <typename Bytes>
    void appendUtf8(TextPosition from, TextPosition to, Bytes& out) const;
    std::string utf8(TextPosition from, TextPosition to) const;
    std::u16string text(TextPosition from, TextPosition to) const;

    /// Calls `visit(chunk, firstLine, examined)` with the UTF-8 of the whole lines [first, last),
    /// each followed by '\n', a few thousand lines at a time starting with line `firstLine`, so
    /// that no caller ever holds all of them; `examined` is what `examine(chunk)` returned, which
    /// may run on another thread. Stops early, returning false, when `visit` returns false.
    bool forEachChunk(TextIndex first, TextIndex last, const ChunkExamine& examine,
                      const ChunkVisit& visit) const;

    /// Offsets over the whole text in UTF-16 units, lines joined by one '\n'. The first call
    /// measures the source lines once; later ones cost a search.
    TextIndex characterCount() const;
    TextIndex offsetOf(TextPosition position) const;
    TextPosition positionAt(TextIndex offset) const;

    /// Where this text and `other` differ, in whole lines: `from` is where the first differing line
    /// starts, or the end of the last shared line when one text only adds lines after the other;
    /// the change ends at `to` here and at `toInOther` there.
    struct Change {
        TextPosition from;
        TextPosition to;
        TextPosition toInOther;
    };
    Change changeTo(const ColumnText& other) const;

  private:
    struct Storage;
    /// Lines the user made that go into one chunk.
    static constexpr TextIndex kChunkLines = 4096;
    /// Lines of a source made in one go on another thread: enough that starting the thread
    /// costs little beside them.
    static constexpr TextIndex kSourceChunkLines = 16384;

    std::pair<const Piece*, TextIndex> pieceOf(TextIndex line) const;
    const LineSource& source(const Piece& piece) const;
    /// Appends `count` lines of `piece` from its line `within` on, each followed by '\n'.
    void appendLines(const Piece& piece, TextIndex within, TextIndex count, std::string& out) const;
    Splice replaceLines(TextIndex first, TextIndex last, Piece replacement);
    void splice(std::size_t at, std::size_t removing, const std::vector<Piece>& inserted);
    void pieceChanged();
    /// Characters, each line counted with its '\n', before each line of the lines
    /// `piece` points into.
    const std::vector<std::uint64_t>& characterStartsOfLines(const Piece& piece) const;
    /// Characters, each line counted with its '\n', before line `index` of a piece.
    std::uint64_t charactersBefore(const Piece& piece, TextIndex index) const;
    const std::vector<std::uint64_t>& pieceCharacterStarts() const;

    std::shared_ptr<Storage> storage_;
    std::vector<Piece> pieces_;
    /// Line index of each piece's first line, and the line count at the end.
    std::vector<TextIndex> lineStarts_;
    /// Character offset of each piece's first line, and the count past the end; built on demand.
    mutable std::vector<std::uint64_t> characterStarts_;
};

template <typename Bytes>
void ColumnText::appendUtf8(TextPosition from, TextPosition to, Bytes& out) const {
    const auto put = [&out](std::string_view bytes) {
        out.append(bytes.data(), static_cast<decltype(out.size())>(bytes.size()));
    };
    if (from.line == to.line) {
        put(Utf8Of(
            Mid(line(from.line), from.column, std::max<TextIndex>(0, to.column - from.column))));
        return;
    }
    put(Utf8Of(Mid(line(from.line), from.column)));
    put("\n");
    // Whole lines are made a chunk at a time into a small buffer and from there into their place,
    // whose size the first chunk foretells, so that a whole column is written only once.
    const TextIndex wholeLines = to.line - from.line - 1;
    forEachChunk(from.line + 1, to.line, {},
                 [&](std::string_view chunk, std::size_t firstLine, std::size_t) {
                     put(chunk);
                     if (firstLine == static_cast<std::size_t>(from.line + 1)) {
                         const auto count =
                             static_cast<TextIndex>(std::count(chunk.begin(), chunk.end(), '\n'));
                         if (count < wholeLines) {
                             const auto size = static_cast<TextIndex>(out.size());
                             out.reserve(static_cast<decltype(out.size())>(
                                 size / (count + 1) * (wholeLines + 2) * 11 / 10));
                         }
                     }
                     return true;
                 });
    put(Utf8Of(Mid(line(to.line), 0, to.column)));
}

}  // namespace kobrana::column
