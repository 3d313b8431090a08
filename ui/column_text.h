#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "listing/chunks_in_order.h"
#include "listing/line_source.h"

namespace kobrana::ui {

/// A place in the text: a line and a UTF-16 column within it.
struct TextPosition {
    qsizetype line = 0;
    qsizetype column = 0;
    auto operator<=>(const TextPosition&) const = default;
};

/// The text of a column: untouched line sources with the user's edits laid over them as a list
/// of pieces, each a run of source lines or of lines the user made. An edit adds only the lines
/// it makes and rearranges the pieces, so it never copies the column. Copies share the lines.
///
/// There is always at least one line; an empty text is one empty line.
class ColumnText {
  public:
    ColumnText();

    /// Puts the lines of `source` after the last line; they replace an empty text.
    void appendSource(std::shared_ptr<const LineSource> source);

    qsizetype lineCount() const { return lineStarts_.back(); }
    bool isEmpty() const;
    QString line(qsizetype index) const;
    /// The position after the last character.
    TextPosition end() const;

    /// A run of `count` lines starting at line `first` of a source, or of the lines users made.
    struct Piece {
        int source;  // index into the sources, or kUserLines
        qsizetype first;
        qsizetype count;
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
    /// Replaces the text from `from` to `to` (from ≤ to) by `text`.
    Replaced replace(TextPosition from, TextPosition to, QStringView text);
    void apply(const Splice& splice);
    void revert(const Splice& splice);

    /// The text from `from` to `to`, lines joined by '\n'.
    QByteArray utf8(TextPosition from, TextPosition to) const;
    QString text(TextPosition from, TextPosition to) const;

    /// Calls `visit(chunk, firstLine, examined)` with the UTF-8 of the whole lines [first, last),
    /// each followed by '\n', a few thousand lines at a time starting with line `firstLine`, so
    /// that no caller ever holds all of them; `examined` is what `examine(chunk)` returned, which
    /// may run on another thread. Stops early, returning false, when `visit` returns false.
    bool forEachChunk(qsizetype first, qsizetype last, const ChunkExamine& examine,
                      const ChunkVisit& visit) const;

    /// Offsets over the whole text in UTF-16 units, lines joined by one '\n'. The first call
    /// measures the source lines once; later ones cost a search.
    qsizetype characterCount() const;
    qsizetype offsetOf(TextPosition position) const;
    TextPosition positionAt(qsizetype offset) const;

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
    static constexpr qsizetype kChunkLines = 4096;
    /// Lines of a source made in one go on another thread: enough that starting the thread
    /// costs little beside them.
    static constexpr qsizetype kSourceChunkLines = 16384;

    std::pair<const Piece*, qsizetype> pieceOf(qsizetype line) const;
    const LineSource& source(const Piece& piece) const;
    /// Appends `count` lines of `piece` from its line `within` on, each followed by '\n'.
    void appendLines(const Piece& piece, qsizetype within, qsizetype count, std::string& out) const;
    Splice replaceLines(qsizetype first, qsizetype last, Piece replacement);
    void splice(std::size_t at, std::size_t removing, const std::vector<Piece>& inserted);
    void pieceChanged();
    /// Characters, each line counted with its '\n', before each line of the lines
    /// `piece` points into.
    const std::vector<std::uint64_t>& characterStartsOfLines(const Piece& piece) const;
    /// Characters, each line counted with its '\n', before line `index` of a piece.
    std::uint64_t charactersBefore(const Piece& piece, qsizetype index) const;
    const std::vector<std::uint64_t>& pieceCharacterStarts() const;

    std::shared_ptr<Storage> storage_;
    std::vector<Piece> pieces_;
    /// Line index of each piece's first line, and the line count at the end.
    std::vector<qsizetype> lineStarts_;
    /// Character offset of each piece's first line, and the count past the end; built on demand.
    mutable std::vector<std::uint64_t> characterStarts_;
};

}  // namespace kobrana::ui
