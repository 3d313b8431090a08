#include "win32/uniscribe_shaper.h"

#include "column/row_breaks.h"
#include "listing/text/utf8.h"
#include "win32/line_layout.h"

namespace kobrana::win32 {
namespace {

std::wstring_view Wide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}

// Whether `column` lies between the two units of a surrogate pair.
bool WithinPair(std::u16string_view text, std::size_t column) {
    return column > 0 && column < text.size() && IsHighSurrogate(text[column - 1]) &&
           IsLowSurrogate(text[column]);
}

}  // namespace

std::vector<column::TextIndex> UniscribeShaper::rowStarts(std::u16string_view text,
                                                          double width) const {
    const LineLayout whole(dc_, Wide(text));
    if (whole.widthInPixels() <= width) return {0};
    std::vector<column::UnitBreak> units = whole.unitBreaks();
    for (std::size_t at = 0; at < units.size(); ++at) {
        // Wine lets a caret stand within some surrogate pairs; a row must not start there.
        if (WithinPair(text, at)) units[at].characterStart = false;
        // Nor does it mark a break where the line's script items meet, as before digits or
        // Latin after Chinese: a word after blanks may always start a row.
        if (at > 0 && units[at - 1].blank && !units[at].blank) units[at].rowMayStart = true;
    }
    return column::RowStarts(units, static_cast<int>(width));
}

std::unique_ptr<column::ShapedRun> UniscribeShaper::shape(std::u16string_view text) const {
    return std::make_unique<LineLayout>(dc_, Wide(text));
}

}  // namespace kobrana::win32
