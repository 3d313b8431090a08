#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "column/line_shaper.h"

namespace kobrana::column::testing {

/// A shaper as simple as a terminal: every unit is one pixel wide, rows are one pixel high, and a
/// row holds as many units as the width. It counts what it was asked to shape.
class PlainShaper final : public LineShaper {
  public:
    std::vector<TextIndex> rowStarts(std::u16string_view text, double width) const override {
        note(text);
        const auto perRow = std::max<TextIndex>(1, static_cast<TextIndex>(width));
        std::vector<TextIndex> starts = {0};
        for (TextIndex start = perRow; start < static_cast<TextIndex>(text.size());
             start += perRow) {
            starts.push_back(start);
        }
        return starts;
    }
    std::unique_ptr<ShapedRun> shape(std::u16string_view text) const override {
        note(text);
        return std::make_unique<Run>(static_cast<TextIndex>(text.size()));
    }
    double rowHeight() const override { return 1; }

    /// The most units handed over at once, and all of them together.
    mutable std::size_t longestAsked = 0;
    mutable std::size_t unitsAsked = 0;

  private:
    struct Run final : ShapedRun {
        explicit Run(TextIndex length) : length(length) {}
        double xOf(TextIndex column) const override { return static_cast<double>(column); }
        TextIndex columnAt(double x) const override {
            return std::clamp<TextIndex>(static_cast<TextIndex>(std::lround(x)), 0, length);
        }
        double width() const override { return static_cast<double>(length); }
        TextIndex length;
    };
    void note(std::u16string_view text) const {
        longestAsked = std::max(longestAsked, text.size());
        unitsAsked += text.size();
    }
};

}  // namespace kobrana::column::testing
