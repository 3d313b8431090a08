#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kobrana {

/// Collects the lines appended to one column so that a window can hand them to its widget in
/// one call: widgets that take one line at a time are far too slow for a million lines.
class ColumnBuffer {
  public:
    void clear();
    void reserve(std::size_t bytes) { text_.reserve(bytes); }
    void append(std::string_view line);

    std::size_t lineCount() const { return lines_; }
    bool empty() const { return lines_ == 0; }
    /// The collected lines joined by '\n' (no trailing line break).
    const std::string& text() const { return text_; }
    /// Hands over the collected text and leaves the buffer empty.
    std::string take();

  private:
    std::string text_;
    std::size_t lines_ = 0;
};

}  // namespace kobrana
