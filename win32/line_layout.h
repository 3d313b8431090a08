#pragma once

// Uniscribe's header needs the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <usp10.h>
// clang-format on

#include <string>

namespace kobrana::win32 {

/// One line shaped by Uniscribe for drawing, caret places and hits, with the font's fallback
/// for characters the font lacks.
class LineLayout {
  public:
    LineLayout(HDC dc, const std::wstring& text);
    LineLayout(const LineLayout&) = delete;
    LineLayout& operator=(const LineLayout&) = delete;
    ~LineLayout();

    /// The x of the caret before UTF-16 unit `column`, from the line's start.
    int caretX(std::size_t column) const;
    /// The caret place nearest to `x`.
    std::size_t columnAt(int x) const;
    int width() const;
    /// Draws the line at `x`, `y`, with units [selectedFrom, selectedTo) shown as selected.
    void draw(int x, int y, const RECT& clip, std::size_t selectedFrom,
              std::size_t selectedTo) const;

  private:
    std::size_t length_;
    SCRIPT_STRING_ANALYSIS analysis_ = nullptr;
};

}  // namespace kobrana::win32
