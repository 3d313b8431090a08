/*
 * Holds a column's text as a list of pieces, each a run of lines in a source or among the lines
 * made by edits. An edit never changes stored lines: replace appends new ones to the storage and
 * replaceLines swaps the pieces, returning a Splice that apply and revert can replay. Whatever
 * changes pieces_ must then call pieceChanged, since line lookup through pieceOf depends on
 * lineStarts_. Character offsets are measured on first use and cached, so const calls such as
 * offsetOf and positionAt write to the caches, including those in the shared storage.
 */
#include "column/column_text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kobrana::column {

namespace {

// Lines asked of a source at a time when measuring many.
constexpr std::size_t kChunk = 4096;

// Lines the two piece lists share at their start, or at their end when `fromEnd`.
template <typename Piece>
TextIndex SharedLines(const std::vector<Piece>& a, const std::vector<Piece>& b, bool fromEnd) {
    // The line of a source that stands `done` lines into a piece, counted from the chosen side.
    auto sourceLine = [fromEnd](const Piece& piece, TextIndex done) {
        return fromEnd ? piece.first + piece.count - 1 - done : piece.first + done;
    };
    auto at = [fromEnd](const std::vector<Piece>& pieces, std::size_t i) -> const Piece& {
        return fromEnd ? pieces[pieces.size() - 1 - i] : pieces[i];
    };
    std::size_t i = 0, j = 0;
    TextIndex doneA = 0, doneB = 0, shared = 0;
    // Walks both lists in runs, since equal lines may be cut into pieces differently. Take {0, 0,
    // 10} as source, first and count against {0, 0, 4}, an edited line and {0, 5, 5}: from the
    // start 4 lines are shared, from the end 5, and each walk stops at the edited line.
    while (i < a.size() && j < b.size()) {
        const Piece& p = at(a, i);
        const Piece& q = at(b, j);
        if (p.source != q.source || sourceLine(p, doneA) != sourceLine(q, doneB)) break;
        const TextIndex run = std::min(p.count - doneA, q.count - doneB);
        shared += run;
        doneA += run;
        doneB += run;
        if (doneA == p.count) ++i, doneA = 0;
        if (doneB == q.count) ++j, doneB = 0;
    }
    return shared;
}

}  // namespace

/// The lines that pieces point into. Both kinds only ever grow, so every copy of a text that
/// shares them stays valid.
struct ColumnText::Storage {
    std::vector<std::shared_ptr<const LineSource>> sources;
    std::vector<std::u16string> userLines{std::u16string()};
    // Characters, each line counted with its '\n', before each line; built when first asked.
    std::vector<std::vector<std::uint64_t>> sourceCharacterStarts;
    std::vector<std::uint64_t> userCharacterStarts{0};

    // Returns lineCount() + 1 entries, so that the last one is the total: the lines "ab" and "c"
    // give 0, 3, 5. The first call reads the whole source, and an empty list means it has not been
    // measured yet.
    const std::vector<std::uint64_t>& measuredSource(int index) {
        std::vector<std::uint64_t>& starts = sourceCharacterStarts[static_cast<std::size_t>(index)];
        if (!starts.empty()) return starts;
        const LineSource& source = *sources[static_cast<std::size_t>(index)];
        starts.reserve(source.lineCount() + 1);
        std::uint64_t units = 0;
        starts.push_back(units);
        std::string chunk;
        for (std::size_t first = 0; first < source.lineCount(); first += kChunk) {
            chunk.clear();
            source.appendLines(first, std::min(first + kChunk, source.lineCount()), chunk);
            // Each line ends in a '\n', which is one unit.
            for (const char c : chunk) {
                units += Utf16UnitsAt(c);
                if (c == '\n') starts.push_back(units);
            }
        }
        return starts;
    }

    const std::vector<std::uint64_t>& measuredUserLines() {
        // Measures only the lines added since the last call, which works because a stored line is
        // never altered. The list ends up one entry longer than userLines; a later call may grow
        // it and so invalidate iterators into it.
        while (userCharacterStarts.size() <= userLines.size()) {
            const std::u16string& line = userLines[userCharacterStarts.size() - 1];
            userCharacterStarts.push_back(userCharacterStarts.back() + line.size() + 1);
        }
        return userCharacterStarts;
    }
};

ColumnText::ColumnText() : storage_(std::make_shared<Storage>()) {
    // A text has at least one line, even when empty; end() and changeTo rely on that when they
    // take a last line.
    pieces_.push_back({kUserLines, 0, 1});
    pieceChanged();
}

void ColumnText::appendSource(std::shared_ptr<const LineSource> source) {
    const auto count = static_cast<TextIndex>(source->lineCount());
    if (count == 0) return;
    // The first source takes the place of the empty starting line; otherwise the text would begin
    // with a blank line.
    if (isEmpty()) pieces_.clear();
    storage_->sources.push_back(std::move(source));
    // Kept parallel to sources, with one list for each, because measuredSource uses the same index
    // for both.
    storage_->sourceCharacterStarts.emplace_back();
    pieces_.push_back({static_cast<int>(storage_->sources.size() - 1), 0, count});
    pieceChanged();
}

bool ColumnText::isEmpty() const { return lineCount() == 1 && line(0).empty(); }

// Returns a copy without the '\n'. Lines of a source are stored as UTF-8 and converted on each
// call, so walking many lines is cheaper through forEachChunk.
std::u16string ColumnText::line(TextIndex index) const {
    const auto [piece, within] = pieceOf(index);
    if (piece->source == kUserLines) {
        return storage_->userLines[static_cast<std::size_t>(piece->first + within)];
    }
    std::string utf8;
    storage_->sources[static_cast<std::size_t>(piece->source)]->appendLine(
        static_cast<std::size_t>(piece->first + within), utf8);
    return Utf16Of(utf8);
}

TextPosition ColumnText::end() const {
    const TextIndex last = lineCount() - 1;
    return {last, static_cast<TextIndex>(line(last).size())};
}

// Rebuilds the touched lines as new stored lines. With the lines "abcd" and "efgh", replacing (0,
// 2) to (1, 1) by "X\nY" makes "abX" and "Yfgh" and returns the position (1, 1), just after the
// inserted text. Even a pure deletion makes one line, joined from what is left on both sides. Both
// positions must lie in the text, with `from` not after `to`.
ColumnText::Replaced ColumnText::replace(TextPosition from, TextPosition to,
                                         std::u16string_view text) {
    const std::u16string firstLine = line(from.line);
    const std::u16string lastLine = to.line == from.line ? firstLine : line(to.line);
    std::vector<std::u16string>& made = storage_->userLines;
    const auto firstMade = static_cast<TextIndex>(made.size());
    std::u16string current(Mid(firstLine, 0, from.column));
    for (std::size_t at = 0;;) {
        const std::size_t lineEnd = text.find(u'\n', at);
        if (lineEnd == std::u16string_view::npos) {
            current += text.substr(at);
            break;
        }
        current += text.substr(at, lineEnd - at);
        made.push_back(std::move(current));
        // A string that has been moved from has no specified content, so it is cleared before the
        // next line is gathered.
        current.clear();
        at = lineEnd + 1;
    }
    // Taken before the rest of the last line is added, so that it marks the end of the inserted
    // text and not the end of the line.
    const auto endColumn = static_cast<TextIndex>(current.size());
    current += Mid(lastLine, to.column);
    made.push_back(std::move(current));
    const TextIndex madeCount = static_cast<TextIndex>(made.size()) - firstMade;
    return {{from.line + madeCount - 1, endColumn},
            replaceLines(from.line, to.line + 1, {kUserLines, firstMade, madeCount})};
}

// A splice names pieces by index, so it fits only the piece list it was taken from: apply needs
// the list as it was before the change, revert the list as it was after. Several changes must
// therefore be reverted in reverse order.
void ColumnText::apply(const Splice& splice) {
    this->splice(splice.at, splice.removed.size(), splice.inserted);
}

void ColumnText::revert(const Splice& splice) {
    this->splice(splice.at, splice.inserted.size(), splice.removed);
}

void ColumnText::splice(std::size_t at, std::size_t removing, const std::vector<Piece>& inserted) {
    const auto start = pieces_.begin() + static_cast<std::ptrdiff_t>(at);
    // erase returns the place where the removed pieces stood, which is where the others go in;
    // `start` is no longer valid by then.
    pieces_.insert(pieces_.erase(start, start + static_cast<std::ptrdiff_t>(removing)),
                   inserted.begin(), inserted.end());
    pieceChanged();
}

std::string ColumnText::utf8(TextPosition from, TextPosition to) const {
    std::string out;
    appendUtf8(from, to, out);
    return out;
}

// Appends `count` lines of the piece from `within` on, each ending in '\n', even the last line of
// the text. The range must lie within the piece.
void ColumnText::appendLines(const Piece& piece, TextIndex within, TextIndex count,
                             std::string& out) const {
    if (piece.source == kUserLines) {
        for (TextIndex i = 0; i < count; ++i) {
            AppendUtf8Of(storage_->userLines[static_cast<std::size_t>(piece.first + within + i)],
                         out);
            out.push_back('\n');
        }
    } else {
        const auto first = static_cast<std::size_t>(piece.first + within);
        storage_->sources[static_cast<std::size_t>(piece.source)]->appendLines(
            first, first + static_cast<std::size_t>(count), out);
    }
}

std::u16string ColumnText::text(TextPosition from, TextPosition to) const {
    return Utf16Of(utf8(from, to));
}

TextIndex ColumnText::characterCount() const {
    // Each line was counted with a '\n', but the last line of the text has none: "ab" and "c"
    // measure 5, while "ab\nc" has 4 characters.
    return static_cast<TextIndex>(pieceCharacterStarts().back()) - 1;
}

// Adds three parts: the characters before the piece, those before the line within the piece, and
// the column. positionAt reverses it.
TextIndex ColumnText::offsetOf(TextPosition position) const {
    const auto [piece, within] = pieceOf(position.line);
    const auto index = static_cast<std::size_t>(piece - pieces_.data());
    return static_cast<TextIndex>(pieceCharacterStarts()[index] +
                                  charactersBefore(*piece, within)) +
           position.column;
}

TextPosition ColumnText::positionAt(TextIndex offset) const {
    const std::vector<std::uint64_t>& starts = pieceCharacterStarts();
    // Offsets outside the text go to its nearest end, so a negative one gives the start.
    const auto wanted =
        static_cast<std::uint64_t>(std::clamp<TextIndex>(offset, 0, characterCount()));
    const auto pieceIndex = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
        std::upper_bound(starts.begin(), starts.end(), wanted) - starts.begin() - 1,
        static_cast<std::ptrdiff_t>(pieces_.size()) - 1));
    const Piece& piece = pieces_[pieceIndex];
    const auto first = characterStartsOfLines(piece).begin() + piece.first;
    // Shifts the offset from the text's count to that of the piece's storage, where the line
    // starts are kept; `first` points to the start of the piece's first line there.
    const std::uint64_t target = wanted - starts[pieceIndex] + *first;
    const auto lineStart = std::upper_bound(first, first + piece.count, target) - 1;
    const TextIndex line = lineStarts_[pieceIndex] + (lineStart - first);
    return {line, static_cast<TextIndex>(target - *lineStart)};
}

ColumnText::Change ColumnText::changeTo(const ColumnText& other) const {
    // Lines are the same when they come from the same line of the same storage.
    const bool sameStorage = storage_ == other.storage_;
    const TextIndex shared = sameStorage ? SharedLines(pieces_, other.pieces_, false) : 0;
    const TextIndex count = lineCount();
    const TextIndex otherCount = other.lineCount();
    // Lines already counted from the start must not count again from the end. For two equal texts
    // of 10 lines both walks would give 10, and the limit leaves 0 for the end.
    const TextIndex sharedEnd = sameStorage ? std::min(SharedLines(pieces_, other.pieces_, true),
                                                       std::min(count, otherCount) - shared)
                                            : 0;
    // With shared lines below, the change covers whole lines and stops at the start of the first
    // of them in each text.
    if (sharedEnd > 0) return {{shared, 0}, {count - sharedEnd, 0}, {otherCount - sharedEnd, 0}};
    // One text holds all lines of the other and then perhaps more. The shorter one has no line
    // `shared` to start at, so the change starts at the end of the last shared line.
    if (shared == std::min(count, otherCount)) {
        const TextPosition lastShared{shared - 1, static_cast<TextIndex>(line(shared - 1).size())};
        return {lastShared, end(), other.end()};
    }
    return {{shared, 0}, end(), other.end()};
}

// Gives `visit` the lines [first, last) in order as UTF-8, with the number of each chunk's first
// line and what `examine` made of it. A chunk never spans two pieces, so it may be shorter than
// the usual size. Returns false as soon as `visit` does, and true for an empty range.
bool ColumnText::forEachChunk(TextIndex first, TextIndex last, const ChunkExamine& examine,
                              const ChunkVisit& visit) const {
    if (first >= last) return true;
    std::string chunk;
    auto [piece, within] = pieceOf(first);
    for (TextIndex line = first; line < last;) {
        const TextIndex count = std::min(piece->count - within, last - line);
        if (piece->source != kUserLines) {
            // Source lines come a chunk at a time, the next ones made meanwhile.
            const auto start = static_cast<std::size_t>(piece->first + within);
            const bool going = ForEachChunkInOrder(
                source(*piece), start, start + static_cast<std::size_t>(count),
                static_cast<std::size_t>(kSourceChunkLines), examine,
                [&](std::string_view text, std::size_t sourceLine, std::size_t examined) {
                    return visit(text, static_cast<std::size_t>(line) + (sourceLine - start),
                                 examined);
                });
            if (!going) return false;
        } else {
            for (TextIndex done = 0; done < count; done += kChunkLines) {
                const TextIndex part = std::min(kChunkLines, count - done);
                chunk.clear();
                appendLines(*piece, within + done, part, chunk);
                const std::size_t examined = examine ? examine(chunk) : 0;
                if (!visit(chunk, static_cast<std::size_t>(line + done), examined)) return false;
            }
        }
        line += count;
        within += count;
        // After the last piece the pointer stands one past the list, but then line equals last and
        // the loop ends before it is read.
        if (within == piece->count) ++piece, within = 0;
    }
    return true;
}

const LineSource& ColumnText::source(const Piece& piece) const {
    return *storage_->sources[static_cast<std::size_t>(piece.source)];
}

std::pair<const ColumnText::Piece*, TextIndex> ColumnText::pieceOf(TextIndex line) const {
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end() - 1, line);
    const auto index = static_cast<std::size_t>(next - lineStarts_.begin() - 1);
    return {&pieces_[index], line - lineStarts_[index]};
}

ColumnText::Splice ColumnText::replaceLines(TextIndex first, TextIndex last, Piece replacement) {
    std::vector<Piece> pieces;
    pieces.reserve(pieces_.size() + 2);
    auto add = [&pieces](Piece piece) {
        if (piece.count <= 0) return;
        // Lines made one after another join one piece, so that typing keeps the list short.
        if (!pieces.empty() && pieces.back().source == piece.source &&
            pieces.back().first + pieces.back().count == piece.first) {
            pieces.back().count += piece.count;
        } else {
            pieces.push_back(piece);
        }
    };
    bool replaced = false;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        const TextIndex start = lineStarts_[i];
        const TextIndex end = start + piece.count;
        add({piece.source, piece.first, std::min(end, first) - start});
        // Equality counts, so a range starting right where a piece ends is filled directly after
        // that piece; the flag stops the next piece from adding it again.
        if (!replaced && end >= first) {
            add(replacement);
            replaced = true;
        }
        const TextIndex keptFrom = std::max(start, last);
        add({piece.source, piece.first + (keptFrom - start), end - keptFrom});
    }
    // The splice is what lies between the pieces both lists share at their ends.
    const auto shared = std::mismatch(pieces_.begin(), pieces_.end(), pieces.begin(), pieces.end());
    const auto at = static_cast<std::size_t>(shared.first - pieces_.begin());
    std::size_t sharedEnd = 0;
    // Bounded by what lies after `at`, so that no piece is counted as shared at both ends.
    while (sharedEnd < pieces_.size() - at && sharedEnd < pieces.size() - at &&
           pieces_[pieces_.size() - 1 - sharedEnd] == pieces[pieces.size() - 1 - sharedEnd]) {
        ++sharedEnd;
    }
    // Must be built before pieces_ is overwritten, since it copies from both lists. It holds
    // pieces, not text, so it stays small even when many lines are removed.
    Splice splice{at,
                  {pieces_.begin() + static_cast<std::ptrdiff_t>(at),
                   pieces_.end() - static_cast<std::ptrdiff_t>(sharedEnd)},
                  {pieces.begin() + static_cast<std::ptrdiff_t>(at),
                   pieces.end() - static_cast<std::ptrdiff_t>(sharedEnd)}};
    pieces_ = std::move(pieces);
    pieceChanged();
    return splice;
}

// lineStarts_ gets one entry more than there are pieces: counts of 3 and 2 give 0, 3, 5. Character
// starts are only cleared, and an empty list tells pieceCharacterStarts to build them again when
// asked.
void ColumnText::pieceChanged() {
    lineStarts_.assign(1, 0);
    for (const Piece& piece : pieces_) lineStarts_.push_back(lineStarts_.back() + piece.count);
    characterStarts_.clear();
}

const std::vector<std::uint64_t>& ColumnText::characterStartsOfLines(const Piece& piece) const {
    return piece.source == kUserLines ? storage_->measuredUserLines()
                                      : storage_->measuredSource(piece.source);
}

// The difference of two starts in the storage. `index` may equal piece.count, which gives the size
// of the whole piece, because the lists hold an entry after their last line.
std::uint64_t ColumnText::charactersBefore(const Piece& piece, TextIndex index) const {
    const std::vector<std::uint64_t>& starts = characterStartsOfLines(piece);
    return starts[static_cast<std::size_t>(piece.first + index)] -
           starts[static_cast<std::size_t>(piece.first)];
}

// The first call after a change goes over all pieces, and measures any source not measured before
// by reading it through; later calls return the cached list.
const std::vector<std::uint64_t>& ColumnText::pieceCharacterStarts() const {
    if (characterStarts_.empty()) {
        characterStarts_.reserve(pieces_.size() + 1);
        characterStarts_.push_back(0);
        for (const Piece& piece : pieces_) {
            characterStarts_.push_back(characterStarts_.back() +
                                       charactersBefore(piece, piece.count));
        }
    }
    return characterStarts_;
}

}  // namespace kobrana::column
