#pragma once

// Uniscribe's header needs the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <usp10.h>
// clang-format on

#include <string_view>
#include <vector>

#include "column/row_breaks.h"

namespace kobrana::win32 {

/// A run of text shaped by Uniscribe on one row, for drawing, caret places and hits, with the
/// font's fallback for characters the font lacks. It draws on the device context it was shaped
/// for, which must outlive it.
class LineLayout {
  public:
    LineLayout(HDC dc, std::wstring_view text);
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;
    ~LineLayout();

    /// The x of the caret before UTF-16 unit `column`, from the run's start.
    int caretX(std::size_t column) const;
    /// The caret place nearest to `x`.
    std::size_t columnAt(int x) const;
    int width() const;
    /// Each unit's width and where the script lets a row end before it.
    std::vector<column::UnitBreak> unitBreaks() const;
    /// Draws the run at `x`, `y`, with units [selectedFrom, selectedTo) shown as selected.
    void draw(int x, int y, const RECT& clip, std::size_t selectedFrom,
              std::size_t selectedTo) const;

  private:
    std::size_t length_;
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace kobrana::win32
