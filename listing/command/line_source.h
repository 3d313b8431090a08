#pragma once

#include <cstddef>
#include <string>

namespace kobrana {

/// Lines handed out on request, so that a view asks only for the lines it shows, copies or
/// searches instead of holding a copy of all of them. Text is UTF-8; a line holds no line break.
/// A source never changes once made, so any thread may read it.
class LineSource {
  public:
    virtual ~LineSource() = default;

    virtual std::size_t lineCount() const = 0;
    /// Appends line `index` (below lineCount()) to `out`.
    virtual void appendLine(std::size_t index, std::string& out) const = 0;
    /// Appends lines [first, last), each followed by '\n': the fast road for copying many.
    virtual void appendLines(std::size_t first, std::size_t last, std::string& out) const {
        for (std::size_t index = first; index < last; ++index) {
            appendLine(index, out);
            out.push_back('\n');
        }
    }
};

}  // namespace kobrana
