/*
 * Keeps a text as a list of runs, each either a stretch of a shared, read-only LineSource or lines
 * edited and owned here, so showing or editing a long listing does not copy it. Reads find the run
 * that holds a line and convert it from UTF-8 when it comes from a source. Edits all go through
 * replace(), which rebuilds the list around the touched lines. Offsets count each line break as
 * two units and rest on a table of line starts, built when first needed and emptied by every
 * change.
 */
#include "win32/column_lines.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "win32/wide_text.h"

namespace kobrana::win32 {

// There is always at least one line, empty for empty text, and a break at the end opens another:
// "a\r\nb\n" gives "a", "b" and "". A lone "\r" or "\n" is a break too.
std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines(1);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t unit = text[at];
        if (unit == L'\r' || unit == L'\n') {
            if (unit == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') ++at;
            lines.emplace_back();
        } else {
            lines.back().push_back(unit);
        }
    }
    return lines;
}

void ColumnLines::clear() {
    runs_.clear();
    lineCount_ = 0;
    lineStarts_.clear();
}

void ColumnLines::append(std::shared_ptr<const LineSource> source) {
    const std::size_t count = source->lineCount();
    // An empty source is left out, so every run holds at least one line.
    if (count == 0) return;
    runs_.push_back(Run{std::move(source), 0, count, {}});
    lineCount_ += count;
    lineStarts_.clear();
}

std::pair<std::size_t, std::size_t> ColumnLines::locate(std::size_t index) const {
    for (std::size_t run = 0; run < runs_.size(); ++run) {
        if (index < runs_[run].count) return {run, index};
        index -= runs_[run].count;
    }
    return {runs_.size(), 0};
}

std::wstring ColumnLines::line(std::size_t index) const {
    const auto [run, within] = locate(index);
    if (run == runs_.size()) return {};
    const Run& lines = runs_[run];
    if (!lines.source) return lines.edited[within];
    std::string utf8;
    lines.source->appendLine(lines.first + within, utf8);
    return Wide(utf8);
}

// Takes lines [first, last), each followed by "\r\n", so that text() can put its last, partial
// line straight after them. Only the first run is entered midway; `within` is 0 for the later
// ones.
void ColumnLines::appendLines(std::size_t first, std::size_t last, std::wstring& out) const {
    // Whole runs of the listing go through the source's fast road for many lines.
    auto [run, within] = locate(first);
    std::size_t remaining = last - first;
    std::string utf8;
    for (; run < runs_.size() && remaining > 0; ++run, within = 0) {
        const Run& lines = runs_[run];
        const std::size_t taken = std::min(remaining, lines.count - within);
        if (lines.source) {
            utf8.clear();
            lines.source->appendLines(lines.first + within, lines.first + within + taken, utf8);
            // The source parts lines with "\n" alone, so a "\r" is put before each.
            for (const wchar_t unit : Wide(utf8)) {
                if (unit == L'\n') out.push_back(L'\r');
                out.push_back(unit);
            }
        } else {
            for (std::size_t index = within; index < within + taken; ++index) {
                out += lines.edited[index];
                out += L"\r\n";
            }
        }
        remaining -= taken;
    }
}

// The positions are not clamped here: a column past the end of its line makes substr() throw. An
// empty or reversed range gives an empty text.
std::wstring ColumnLines::text(TextPosition from, TextPosition to) const {
    if (lineCount_ == 0 || !(from < to)) return {};
    if (from.line == to.line) return line(from.line).substr(from.column, to.column - from.column);
    std::wstring out = line(from.line).substr(from.column);
    out += L"\r\n";
    appendLines(from.line + 1, to.line, out);
    out += line(to.line).substr(0, to.column);
    return out;
}

TextPosition ColumnLines::end() const {
    if (lineCount_ == 0) return {};
    return {lineCount_ - 1, line(lineCount_ - 1).size()};
}

const std::vector<std::uint64_t>& ColumnLines::lineStarts() const {
    // A table with one entry per line is still good. Otherwise it is built by reading the whole
    // text, so the first offset asked for after an edit is the slow one. Lines "ab" and "c" start
    // at 0 and 4, the break taking two units.
    if (lineStarts_.size() == lineCount_ && lineCount_ > 0) return lineStarts_;
    lineStarts_.clear();
    lineStarts_.reserve(lineCount_);
    std::uint64_t start = 0;
    std::string utf8;
    for (const Run& lines : runs_) {
        for (std::size_t index = 0; index < lines.count; ++index) {
            lineStarts_.push_back(start);
            if (lines.source) {
                utf8.clear();
                lines.source->appendLine(lines.first + index, utf8);
                start += Wide(utf8).size() + 2;
            } else {
                start += lines.edited[index].size() + 2;
            }
        }
    }
    return lineStarts_;
}

std::uint64_t ColumnLines::length() const {
    if (lineCount_ == 0) return 0;
    // No break is counted after the last line, so "ab" and "c" have length 5.
    return offsetOf(end());
}

std::uint64_t ColumnLines::offsetOf(TextPosition position) const {
    if (lineCount_ == 0) return 0;
    const TextPosition inside = clamped(position);
    return lineStarts()[inside.line] + inside.column;
}

TextPosition ColumnLines::positionAt(std::uint64_t offset) const {
    if (lineCount_ == 0) return {};
    const std::vector<std::uint64_t>& starts = lineStarts();
    // The line is the last one starting at or before the offset. The first start is 0, so there is
    // always one to step back to.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const auto line = static_cast<std::size_t>(std::distance(starts.begin(), after) - 1);
    // An offset between "\r" and "\n" stands at the end of its line.
    return clamped({line, static_cast<std::size_t>(offset - starts[line])});
}

TextPosition ColumnLines::clamped(TextPosition position) const {
    if (lineCount_ == 0) return {};
    if (position.line >= lineCount_) return end();
    return {position.line, std::min(position.column, line(position.line).size())};
}

// `from` must not stand after `to`. Returns where the inserted text ends, the natural place for
// the caret.
TextPosition ColumnLines::replace(TextPosition from, TextPosition to, std::wstring_view inserted) {
    if (lineCount_ == 0) {
        // A text without lines gets one empty edited line, so that there is a run to replace.
        runs_.push_back(Run{nullptr, 0, 1, {std::wstring()}});
        lineCount_ = 1;
    }
    from = clamped(from);
    to = clamped(to);
    std::vector<std::wstring> lines = SplitLines(inserted);
    const TextPosition insertedEnd{from.line + lines.size() - 1,
                                   lines.back().size() + (lines.size() == 1 ? from.column : 0)};
    // The start of the first touched line and the rest of the last one are kept. Both are read
    // from the old runs, so this has to come before the rebuilding.
    lines.front().insert(0, line(from.line).substr(0, from.column));
    lines.back() += line(to.line).substr(to.column);

    // The runs before the touched lines, the touched lines as edited ones, the runs after.
    std::vector<Run> rebuilt;
    std::size_t start = 0;
    for (Run& run : runs_) {
        const std::size_t runEnd = start + run.count;
        if (start < from.line) {
            Run before = run;
            before.count = std::min(runEnd, from.line) - start;
            if (!before.source) before.edited.resize(before.count);
            rebuilt.push_back(std::move(before));
        }
        // Just one run holds the first touched line, so `lines` is moved from once. Its size is
        // read first, as the move empties it.
        if (start <= from.line && from.line < runEnd) {
            const std::size_t count = lines.size();
            rebuilt.push_back(Run{nullptr, 0, count, std::move(lines)});
        }
        if (runEnd > to.line + 1) {
            const std::size_t skipped = std::max(start, to.line + 1) - start;
            Run after = run;
            // A source run moves its starting line forward and copies no text; an edited run has
            // to drop the skipped strings themselves.
            after.first += skipped;
            after.count -= skipped;
            if (!after.source) {
                after.edited.erase(after.edited.begin(),
                                   after.edited.begin() + static_cast<std::ptrdiff_t>(skipped));
            }
            rebuilt.push_back(std::move(after));
        }
        start = runEnd;
    }
    // Neighbouring runs of edited lines become one, so that typing keeps the runs few.
    runs_.clear();
    lineCount_ = 0;
    for (Run& run : rebuilt) {
        lineCount_ += run.count;
        if (!run.source && !runs_.empty() && !runs_.back().source) {
            Run& previous = runs_.back();
            std::move(run.edited.begin(), run.edited.end(), std::back_inserter(previous.edited));
            previous.count += run.count;
        } else {
            runs_.push_back(std::move(run));
        }
    }
    lineStarts_.clear();
    return insertedEnd;
}

}  // namespace kobrana::win32
