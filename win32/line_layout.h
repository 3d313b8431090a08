#pragma once

// Uniscribe's header needs the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <usp10.h>
// clang-format on

#include <string>
#include <string_view>
#include <vector>

#include "column/line_shaper.h"
#include "column/row_breaks.h"

namespace kobrana::win32 {

/// A run of text shaped by Uniscribe on one row, for drawing, caret places and hits, with the
/// font's fallback for characters the font lacks, laid out as a left-to-right paragraph. It
/// draws on the device context it was shaped for, which must outlive it.
class LineLayout final : public column::ShapedRun {
  public:
    LineLayout(HDC dc, std::wstring_view text);
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;
    ~LineLayout() override;

    /// The x of the caret before UTF-16 unit `column`, from the run's start.
    int caretX(std::size_t column) const;
    /// The caret place nearest to `x`.
    std::size_t columnAt(int x) const;
    int widthInPixels() const;

    double xOf(column::TextIndex column) const override {
        return caretX(static_cast<std::size_t>(column));
    }
    column::TextIndex columnAt(double x) const override {
        return static_cast<column::TextIndex>(columnAt(static_cast<int>(x)));
    }
    double width() const override { return widthInPixels(); }
    /// Each unit's width and where the script lets a row end before it.
    std::vector<column::UnitBreak> unitBreaks() const;
    /// Draws the run at `x`, `y`, with units [selectedFrom, selectedTo) shown as selected.
    void draw(int x, int y, const RECT& clip, std::size_t selectedFrom,
              std::size_t selectedTo) const;

  private:
    // Kept for as long as the analysis, which may point into it.
    std::wstring text_;
    std::size_t length_;
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace kobrana::win32
