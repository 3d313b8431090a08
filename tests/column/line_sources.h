#pragma once

#include <string>
#include <vector>

#include "listing/command/line_source.h"

namespace kobrana::column::testing {

/// A source of the lines it is given.
struct GivenLines final : LineSource {
    explicit GivenLines(std::vector<std::string> lines) : lines(std::move(lines)) {}
    std::size_t lineCount() const override { return lines.size(); }
    void appendLine(std::size_t index, std::string& out) const override { out += lines[index]; }
    std::vector<std::string> lines;
};

/// `count` lines made on request, "line 1" to "line <count>", as a large listing would be.
struct NumberedLines final : LineSource {
    explicit NumberedLines(std::size_t count) : count(count) {}
    std::size_t lineCount() const override { return count; }
    void appendLine(std::size_t index, std::string& out) const override {
        out += "/data/folder/line " + std::to_string(index + 1);
    }
    std::size_t count;
};

}  // namespace kobrana::column::testing
