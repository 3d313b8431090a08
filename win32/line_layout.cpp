/*
 * Shapes one row of text with Uniscribe once, in the constructor, and answers from that analysis
 * for carets, hits, widths, breaks and drawing. When the analysis is null, because the text is
 * empty or shaping failed, positions and widths are 0 and nothing is drawn.
 */
#include "win32/line_layout.h"

namespace kobrana::win32 {

LineLayout::LineLayout(HDC dc, std::wstring_view text) : text_(text), length_(text.size()) {
    // Uniscribe takes no empty string; an empty line has nothing to shape.
    if (text.empty()) return;
    const int length = static_cast<int>(text.size());
    // A paragraph at level 0 reads from the left whatever its first letters' script, so that a
    // path beginning with a right-to-left name keeps its separators where they are typed.
    SCRIPT_STATE leftToRight{};
    // The glyph buffer allows for more glyphs than units: 10 units ask for 10 * 3 / 2 + 16 = 31.
    // SSA_BREAK has the break attributes worked out that unitBreaks() reads.
    if (FAILED(ScriptStringAnalyse(dc, text_.data(), length, length * 3 / 2 + 16, -1,
                                   SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | SSA_BREAK, 0, nullptr,
                                   &leftToRight, nullptr, nullptr, nullptr, &analysis_))) {
        analysis_ = nullptr;
    }
}

LineLayout::~LineLayout() {
    if (analysis_ != nullptr) ScriptStringFree(&analysis_);
}

int LineLayout::caretX(std::size_t column) const {
    if (analysis_ == nullptr || column == 0) return 0;
    // The caret place after the last unit is no character of the string, so the width answers for
    // it instead of ScriptStringCPtoX.
    if (column >= length_) return widthInPixels();
    int x = 0;
    ScriptStringCPtoX(analysis_, static_cast<int>(column), FALSE, &x);
    return x;
}

std::size_t LineLayout::columnAt(int x) const {
    if (analysis_ == nullptr || x <= 0) return 0;
    if (x >= widthInPixels()) return length_;
    int character = 0;
    int trailing = 0;
    ScriptStringXtoCP(analysis_, x, &character, &trailing);
    // `trailing` is 0 for a hit on the near half of a character: character 4 hit on its far half
    // gives 4 + 1 = 5, the caret place after it.
    return static_cast<std::size_t>(character + trailing);
}

int LineLayout::widthInPixels() const {
    if (analysis_ == nullptr) return 0;
    const SIZE* size = ScriptString_pSize(analysis_);
    return size != nullptr ? size->cx : 0;
}

std::vector<column::UnitBreak> LineLayout::unitBreaks() const {
    // One entry for each UTF-16 unit even when there is no analysis, so a caller can index the
    // result by text position.
    std::vector<column::UnitBreak> units(length_);
    if (analysis_ == nullptr) return units;
    std::vector<int> widths(length_);
    ScriptStringGetLogicalWidths(analysis_, widths.data());
    const SCRIPT_LOGATTR* attributes = ScriptString_pLogAttr(analysis_);
    for (std::size_t at = 0; at < length_; ++at) {
        units[at].advance = widths[at];
        // The widths are still reported without attributes; the flags then keep their defaults.
        if (attributes == nullptr) continue;
        units[at].characterStart = attributes[at].fCharStop != 0;
        units[at].rowMayStart = attributes[at].fSoftBreak != 0;
        units[at].blank = attributes[at].fWhiteSpace != 0;
    }
    return units;
}

void LineLayout::draw(int x, int y, const RECT& clip, std::size_t selectedFrom,
                      std::size_t selectedTo) const {
    if (analysis_ == nullptr) return;
    const bool selected = selectedFrom < selectedTo;
    // An empty or reversed range is passed as 0 to 0, which draws no selection.
    ScriptStringOut(analysis_, x, y, ETO_CLIPPED, &clip,
                    selected ? static_cast<int>(selectedFrom) : 0,
                    selected ? static_cast<int>(selectedTo) : 0, FALSE);
}

}  // namespace kobrana::win32
