#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "column/line_shaper.h"

namespace kobrana::win32 {

/// The column's lines shaped by Uniscribe on a device context, in the font selected into it,
/// and broken into rows where Uniscribe lets a row end: at a word or, in a word longer than the
/// row, between characters.
class UniscribeShaper final : public column::LineShaper {
  public:
    /// `dc` must outlive the shaper and every run it shapes; `rowHeight` is read when asked.
    UniscribeShaper(HDC dc, const int& rowHeight) : dc_(dc), rowHeight_(rowHeight) {}

    std::vector<column::TextIndex> rowStarts(std::u16string_view text, double width) const override;
    std::unique_ptr<column::ShapedRun> shape(std::u16string_view text) const override;
    double rowHeight() const override { return rowHeight_; }

  private:
    HDC dc_;
    const int& rowHeight_;
};

}  // namespace kobrana::win32
