#include "win32/wrapped_line.h"

#include <algorithm>

#include "listing/text/utf8.h"

namespace kobrana::win32 {
namespace {

// Whether `column` lies between the two units of a surrogate pair.
bool WithinPair(const std::wstring& text, std::size_t column) {
    return column > 0 && column < text.size() && IsHighSurrogate(text[column - 1]) &&
           IsLowSurrogate(text[column]);
}

}  // namespace

WrappedLine::WrappedLine(HDC dc, std::wstring text, std::optional<int> width)
    : text_(std::move(text)) {
    auto whole = std::make_unique<LineLayout>(dc, text_);
    starts_ = {0};
    if (width && whole->width() > *width) {
        std::vector<column::UnitBreak> units = whole->unitBreaks();
        for (std::size_t at = 0; at < units.size(); ++at) {
            // Wine lets a caret stand within some surrogate pairs; a row must not start there.
            if (WithinPair(text_, at)) units[at].characterStart = false;
            // Nor does it mark a break where the line's script items meet, as before digits or
            // Latin after Chinese: a word after blanks may always start a row.
            if (at > 0 && units[at - 1].blank && !units[at].blank) units[at].rowMayStart = true;
        }
        for (const column::TextIndex start : column::RowStarts(units, *width)) {
            if (start > 0) starts_.push_back(static_cast<std::size_t>(start));
        }
    }
    // A line that fits is shaped once; the rows of one that wraps are shaped each on its own.
    if (starts_.size() == 1) {
        rows_.push_back(std::move(whole));
        return;
    }
    for (int index = 0; index < static_cast<int>(starts_.size()); ++index) {
        const Row piece = row(index);
        rows_.push_back(std::make_unique<LineLayout>(
            dc, std::wstring_view(text_).substr(piece.start, piece.end - piece.start)));
    }
}

WrappedLine::Row WrappedLine::row(int index) const {
    const auto at = static_cast<std::size_t>(index);
    return {starts_[at], at + 1 < starts_.size() ? starts_[at + 1] : text_.size()};
}

int WrappedLine::rowOf(std::size_t column) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), column);
    return static_cast<int>(after - starts_.begin()) - 1;
}

int WrappedLine::caretX(std::size_t column) const {
    const int index = rowOf(column);
    return rows_[static_cast<std::size_t>(index)]->caretX(column - row(index).start);
}

std::size_t WrappedLine::columnAt(int index, int x) const {
    const Row piece = row(index);
    const std::size_t column = piece.start + rows_[static_cast<std::size_t>(index)]->columnAt(x);
    if (index + 1 == rowCount() || column < piece.end) return column;
    const bool pair = piece.end - piece.start >= 2 && IsLowSurrogate(text_[piece.end - 1]) &&
                      IsHighSurrogate(text_[piece.end - 2]);
    return piece.end - (pair ? 2 : 1);
}

int WrappedLine::width() const {
    int widest = 0;
    for (const auto& layout : rows_) widest = std::max(widest, layout->width());
    return widest;
}

void WrappedLine::drawRow(int index, int x, int y, const RECT& clip, std::size_t selectedFrom,
                          std::size_t selectedTo) const {
    const Row piece = row(index);
    const auto within = [&](std::size_t column) {
        return std::clamp(column, piece.start, piece.end) - piece.start;
    };
    rows_[static_cast<std::size_t>(index)]->draw(x, y, clip, within(selectedFrom),
                                                 within(selectedTo));
}

}  // namespace kobrana::win32
