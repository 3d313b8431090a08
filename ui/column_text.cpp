/*
 * Holds a column's text as a list of pieces, each a run of lines from a line source or from the
 * shared list of user lines. An edit adds its new lines to the storage and rebuilds the piece
 * list, leaving older lines untouched for other copies. Whatever changes the pieces must end in
 * pieceChanged(), which renews the line starts used by lookups and drops the cached character
 * starts. Character offsets come from running sums that are measured when first needed. Bulk
 * reading goes through forEachChunk(), and the splices made by replace() can be applied again or
 * reverted.
 */
#include "ui/column_text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kobrana::ui {

namespace {

// Lines asked of a source at a time when measuring many.
constexpr std::size_t kChunk = 4096;

// Sources hand out well-formed UTF-8, where each character is one UTF-16 unit, or two when it
// takes four bytes: the UTF-16 units that begin at a byte.
std::uint64_t Utf16UnitsAt(char c) {
    // A continuation byte counts 0, so the three bytes of 中 give 1 + 0 + 0 = 1, while a four-byte
    // character gives 2 at its first byte and 0 at the others.
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<std::uint64_t>((byte & 0xC0) != 0x80) +
           static_cast<std::uint64_t>(byte >= 0xF0);
}

// Lines the two piece lists share at their start, or at their end when `fromEnd`.
template <typename Piece>
qsizetype SharedLines(const std::vector<Piece>& a, const std::vector<Piece>& b, bool fromEnd) {
    // The line of a source that stands `done` lines into a piece, counted from the chosen side.
    auto sourceLine = [fromEnd](const Piece& piece, qsizetype done) {
        return fromEnd ? piece.first + piece.count - 1 - done : piece.first + done;
    };
    auto at = [fromEnd](const std::vector<Piece>& pieces, std::size_t i) -> const Piece& {
        return fromEnd ? pieces[pieces.size() - 1 - i] : pieces[i];
    };
    std::size_t i = 0, j = 0;
    qsizetype doneA = 0, doneB = 0, shared = 0;
    while (i < a.size() && j < b.size()) {
        const Piece& p = at(a, i);
        const Piece& q = at(b, j);
        if (p.source != q.source || sourceLine(p, doneA) != sourceLine(q, doneB)) break;
        const qsizetype run = std::min(p.count - doneA, q.count - doneB);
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
    // A piece's source number is an index into both this list and sourceCharacterStarts, so the
    // two must grow together.
    std::vector<std::shared_ptr<const LineSource>> sources;
    std::vector<QString> userLines{QString()};
    // Characters, each line counted with its '\n', before each line; built when first asked.
    std::vector<std::vector<std::uint64_t>> sourceCharacterStarts;
    // Holds one entry more than the lines measured so far, hence the leading 0.
    std::vector<std::uint64_t> userCharacterStarts{0};

    const std::vector<std::uint64_t>& measuredSource(int index) {
        std::vector<std::uint64_t>& starts = sourceCharacterStarts[static_cast<std::size_t>(index)];
        // An empty list means not yet measured, since a measured one has at least its leading 0.
        // The lines "ab" and "中" give 0, 3, 5.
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
        // Only lines added since the last call are measured, which holds good because lines
        // already in the list are not altered.
        while (userCharacterStarts.size() <= userLines.size()) {
            const QString& line = userLines[userCharacterStarts.size() - 1];
            userCharacterStarts.push_back(userCharacterStarts.back() + line.size() + 1);
        }
        return userCharacterStarts;
    }
};

ColumnText::ColumnText() : storage_(std::make_shared<Storage>()) {
    pieces_.push_back({kUserLines, 0, 1});
    pieceChanged();
}

void ColumnText::appendSource(std::shared_ptr<const LineSource> source) {
    const auto count = static_cast<qsizetype>(source->lineCount());
    // A source without lines adds no piece, and a text that is still empty keeps its one blank
    // line.
    if (count == 0) return;
    // The blank line of an empty text gives way to the source; otherwise it would stay as an extra
    // first line.
    if (isEmpty()) pieces_.clear();
    storage_->sources.push_back(std::move(source));
    storage_->sourceCharacterStarts.emplace_back();
    pieces_.push_back({static_cast<int>(storage_->sources.size() - 1), 0, count});
    pieceChanged();
}

bool ColumnText::isEmpty() const { return lineCount() == 1 && line(0).isEmpty(); }

QString ColumnText::line(qsizetype index) const {
    const auto [piece, within] = pieceOf(index);
    if (piece->source == kUserLines) {
        return storage_->userLines[static_cast<std::size_t>(piece->first + within)];
    }
    std::string utf8;
    storage_->sources[static_cast<std::size_t>(piece->source)]->appendLine(
        static_cast<std::size_t>(piece->first + within), utf8);
    return QString::fromStdString(utf8);
}

TextPosition ColumnText::end() const {
    const qsizetype last = lineCount() - 1;
    return {last, line(last).size()};
}

// Expects `from` not to lie after `to`. Replacing {0, 1} to {1, 1} in the lines "abc" and "def"
// with "X\nY" makes the user lines "aX" and "Yef" and returns the end position {1, 1}, together
// with the splice that put these two lines in place of the old ones.
ColumnText::Replaced ColumnText::replace(TextPosition from, TextPosition to, QStringView text) {
    const QString firstLine = line(from.line);
    const QString lastLine = to.line == from.line ? firstLine : line(to.line);
    std::vector<QString>& made = storage_->userLines;
    const auto firstMade = static_cast<qsizetype>(made.size());
    QString current = firstLine.left(from.column);
    for (qsizetype at = 0;;) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), at);
        if (lineEnd < 0) {
            current += text.mid(at);
            break;
        }
        current += text.mid(at, lineEnd - at);
        made.push_back(std::move(current));
        current = QString();
        at = lineEnd + 1;
    }
    // Taken before the rest of the last line is joined on, so that the returned position stands
    // right after the inserted text.
    const qsizetype endColumn = current.size();
    current += QStringView(lastLine).mid(to.column);
    made.push_back(std::move(current));
    const qsizetype madeCount = static_cast<qsizetype>(made.size()) - firstMade;
    return {{from.line + madeCount - 1, endColumn},
            replaceLines(from.line, to.line + 1, {kUserLines, firstMade, madeCount})};
}

// Pieces are taken away by position and number without comparing them, so the text must stand as
// it did just before the splice was made. Likewise revert() needs the state just after it.
void ColumnText::apply(const Splice& splice) {
    this->splice(splice.at, splice.removed.size(), splice.inserted);
}

void ColumnText::revert(const Splice& splice) {
    this->splice(splice.at, splice.inserted.size(), splice.removed);
}

void ColumnText::splice(std::size_t at, std::size_t removing, const std::vector<Piece>& inserted) {
    const auto start = pieces_.begin() + static_cast<std::ptrdiff_t>(at);
    pieces_.insert(pieces_.erase(start, start + static_cast<std::ptrdiff_t>(removing)),
                   inserted.begin(), inserted.end());
    pieceChanged();
}

QByteArray ColumnText::utf8(TextPosition from, TextPosition to) const {
    if (from.line == to.line) {
        return line(from.line).mid(from.column, to.column - from.column).toUtf8();
    }
    QByteArray out = QStringView(line(from.line)).mid(from.column).toUtf8();
    out.append('\n');
    // Whole lines are made a chunk at a time into a small buffer and from there into their place,
    // whose size the first chunk foretells, so that a whole column is written only once.
    const qsizetype wholeLines = to.line - from.line - 1;
    forEachChunk(from.line + 1, to.line, {},
                 [&](std::string_view chunk, std::size_t firstLine, std::size_t) {
                     out.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
                     if (firstLine == static_cast<std::size_t>(from.line + 1)) {
                         const auto count =
                             static_cast<qsizetype>(std::count(chunk.begin(), chunk.end(), '\n'));
                         // With 10,000 bytes so far for 99 whole lines and the first one, and
                         // 9,998 whole lines in all, the guess is 100 bytes a line for 10,000
                         // lines, plus a tenth: 1,100,000. When the first chunk already held all
                         // whole lines, there is nothing to foretell.
                         if (count < wholeLines)
                             out.reserve(out.size() / (count + 1) * (wholeLines + 2) * 11 / 10);
                     }
                     return true;
                 });
    out.append(line(to.line).left(to.column).toUtf8());
    return out;
}

// The lines asked for must lie within the one piece. User lines get their '\n' here, so that
// chunks look the same whichever kind of piece they come from.
void ColumnText::appendLines(const Piece& piece, qsizetype within, qsizetype count,
                             std::string& out) const {
    if (piece.source == kUserLines) {
        for (qsizetype i = 0; i < count; ++i) {
            out += storage_->userLines[static_cast<std::size_t>(piece.first + within + i)]
                       .toStdString();
            out.push_back('\n');
        }
    } else {
        const auto first = static_cast<std::size_t>(piece.first + within);
        storage_->sources[static_cast<std::size_t>(piece.source)]->appendLines(
            first, first + static_cast<std::size_t>(count), out);
    }
}

QString ColumnText::text(TextPosition from, TextPosition to) const {
    return QString::fromUtf8(utf8(from, to));
}

qsizetype ColumnText::characterCount() const {
    // The sums count a '\n' for the last line too, which it does not have. The empty text thus
    // sums to 1 and has 0 characters.
    return static_cast<qsizetype>(pieceCharacterStarts().back()) - 1;
}

qsizetype ColumnText::offsetOf(TextPosition position) const {
    const auto [piece, within] = pieceOf(position.line);
    const auto index = static_cast<std::size_t>(piece - pieces_.data());
    // Adds up the characters before the piece, those of the piece's earlier lines, and the column.
    // In the lines "ab" and "cd", position {1, 1} is 3 + 1 = 4.
    return static_cast<qsizetype>(pieceCharacterStarts()[index] +
                                  charactersBefore(*piece, within)) +
           position.column;
}

TextPosition ColumnText::positionAt(qsizetype offset) const {
    const std::vector<std::uint64_t>& starts = pieceCharacterStarts();
    const auto wanted =
        static_cast<std::uint64_t>(std::clamp<qsizetype>(offset, 0, characterCount()));
    const auto pieceIndex = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
        std::upper_bound(starts.begin(), starts.end(), wanted) - starts.begin() - 1,
        static_cast<std::ptrdiff_t>(pieces_.size()) - 1));
    const Piece& piece = pieces_[pieceIndex];
    const auto first = characterStartsOfLines(piece).begin() + piece.first;
    // The line sums run over the whole source or user list, so the offset within the piece is
    // shifted by the sum at the piece's first line before searching.
    const std::uint64_t target = wanted - starts[pieceIndex] + *first;
    const auto lineStart = std::upper_bound(first, first + piece.count, target) - 1;
    const qsizetype line = lineStarts_[pieceIndex] + (lineStart - first);
    return {line, static_cast<qsizetype>(target - *lineStart)};
}

ColumnText::Change ColumnText::changeTo(const ColumnText& other) const {
    // Lines are the same when they come from the same line of the same storage.
    const bool sameStorage = storage_ == other.storage_;
    const qsizetype shared = sameStorage ? SharedLines(pieces_, other.pieces_, false) : 0;
    const qsizetype count = lineCount();
    const qsizetype otherCount = other.lineCount();
    // Lines already counted from the start are not counted again from the end. Two equal texts
    // share everything from the start, which leaves 0 here and leads to an empty change at the end
    // of the text below.
    const qsizetype sharedEnd = sameStorage ? std::min(SharedLines(pieces_, other.pieces_, true),
                                                       std::min(count, otherCount) - shared)
                                            : 0;
    if (sharedEnd > 0) return {{shared, 0}, {count - sharedEnd, 0}, {otherCount - sharedEnd, 0}};
    // One text is the beginning of the other. The change then starts at the end of the last shared
    // line, so that it takes in the '\n' before the lines that come or go.
    if (shared == std::min(count, otherCount)) {
        const TextPosition lastShared{shared - 1, line(shared - 1).size()};
        return {lastShared, end(), other.end()};
    }
    return {{shared, 0}, end(), other.end()};
}

// Hands out the lines from `first` up to but not including `last`, in order, and returns false as
// soon as `visit` does. `last` must not exceed the line count. A chunk does not reach across two
// pieces, so it may be shorter than the usual size, and a visitor has to copy what it wants to
// keep, as the buffer for user lines is used again.
bool ColumnText::forEachChunk(qsizetype first, qsizetype last, const ChunkExamine& examine,
                              const ChunkVisit& visit) const {
    if (first >= last) return true;
    std::string chunk;
    auto [piece, within] = pieceOf(first);
    for (qsizetype line = first; line < last;) {
        const qsizetype count = std::min(piece->count - within, last - line);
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
            for (qsizetype done = 0; done < count; done += kChunkLines) {
                const qsizetype part = std::min(kChunkLines, count - done);
                chunk.clear();
                appendLines(*piece, within + done, part, chunk);
                const std::size_t examined = examine ? examine(chunk) : 0;
                if (!visit(chunk, static_cast<std::size_t>(line + done), examined)) return false;
            }
        }
        line += count;
        within += count;
        // After the last piece this steps past the list, but then `line` has reached `last` and
        // the loop ends before reading it.
        if (within == piece->count) ++piece, within = 0;
    }
    return true;
}

const LineSource& ColumnText::source(const Piece& piece) const {
    return *storage_->sources[static_cast<std::size_t>(piece.source)];
}

std::pair<const ColumnText::Piece*, qsizetype> ColumnText::pieceOf(qsizetype line) const {
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end() - 1, line);
    const auto index = static_cast<std::size_t>(next - lineStarts_.begin() - 1);
    // The pointer goes into pieces_ and must not be kept across a change of the pieces.
    return {&pieces_[index], line - lineStarts_[index]};
}

ColumnText::Splice ColumnText::replaceLines(qsizetype first, qsizetype last, Piece replacement) {
    std::vector<Piece> pieces;
    // Cutting into the middle of one piece adds at most two entries: its second part and the
    // replacement.
    pieces.reserve(pieces_.size() + 2);
    auto add = [&pieces](Piece piece) {
        // A piece wholly on one side of the range yields a zero or negative count for the other
        // side; such parts are dropped here.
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
        const qsizetype start = lineStarts_[i];
        const qsizetype end = start + piece.count;
        add({piece.source, piece.first, std::min(end, first) - start});
        // Equality counts too, so a replacement that begins right where a piece ends follows that
        // piece directly, even at the end of the text.
        if (!replaced && end >= first) {
            add(replacement);
            replaced = true;
        }
        const qsizetype keptFrom = std::max(start, last);
        add({piece.source, piece.first + (keptFrom - start), end - keptFrom});
    }
    // The splice is what lies between the pieces both lists share at their ends.
    const auto shared = std::mismatch(pieces_.begin(), pieces_.end(), pieces.begin(), pieces.end());
    const auto at = static_cast<std::size_t>(shared.first - pieces_.begin());
    std::size_t sharedEnd = 0;
    // The bounds keep pieces shared at the start from being counted again: with lists of 5 and 3
    // pieces and 2 shared at the start, at most 1 is left for the end.
    while (sharedEnd < pieces_.size() - at && sharedEnd < pieces.size() - at &&
           pieces_[pieces_.size() - 1 - sharedEnd] == pieces[pieces.size() - 1 - sharedEnd]) {
        ++sharedEnd;
    }
    // Copies the old pieces, so it must be made before they are overwritten below.
    Splice splice{at,
                  {pieces_.begin() + static_cast<std::ptrdiff_t>(at),
                   pieces_.end() - static_cast<std::ptrdiff_t>(sharedEnd)},
                  {pieces.begin() + static_cast<std::ptrdiff_t>(at),
                   pieces.end() - static_cast<std::ptrdiff_t>(sharedEnd)}};
    pieces_ = std::move(pieces);
    pieceChanged();
    return splice;
}

void ColumnText::pieceChanged() {
    lineStarts_.assign(1, 0);
    for (const Piece& piece : pieces_) lineStarts_.push_back(lineStarts_.back() + piece.count);
    // Only dropped here and rebuilt when next asked for, so that an edit by itself measures
    // nothing.
    characterStarts_.clear();
}

const std::vector<std::uint64_t>& ColumnText::characterStartsOfLines(const Piece& piece) const {
    return piece.source == kUserLines ? storage_->measuredUserLines()
                                      : storage_->measuredSource(piece.source);
}

// `index` may equal the piece's count, which gives the characters of the whole piece.
std::uint64_t ColumnText::charactersBefore(const Piece& piece, qsizetype index) const {
    const std::vector<std::uint64_t>& starts = characterStartsOfLines(piece);
    return starts[static_cast<std::size_t>(piece.first + index)] -
           starts[static_cast<std::size_t>(piece.first)];
}

const std::vector<std::uint64_t>& ColumnText::pieceCharacterStarts() const {
    // Empty means out of date, as a built list holds at least its 0. It has one entry for the
    // start of each piece and a last one for the total, which characterCount() reads.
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

}  // namespace kobrana::ui
