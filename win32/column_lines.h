#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "listing/line_source.h"

namespace kobrana::win32 {

/// A place in a column's text: a line and a UTF-16 offset within it.
struct TextPosition {
    std::size_t line = 0;
    std::size_t column = 0;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

/// The text of one column as UTF-16 lines: runs of untouched lines of the listing's sources,
/// with the user's edits as runs of lines of their own between them, so that an edit costs the
/// lines it touches and nothing of the million it does not.
class ColumnLines {
  public:
    void clear();
    /// Shows the lines of `source` after those already there.
    void append(std::shared_ptr<const LineSource> source);

    /// Number of lines; 0 for an empty text.
    std::size_t lineCount() const { return lineCount_; }
    std::wstring line(std::size_t index) const;
    /// The text from `from` to `to`, lines joined by "\r\n" as an EDIT control gives them.
    std::wstring text(TextPosition from, TextPosition to) const;
    /// The end of the text.
    TextPosition end() const;
    /// UTF-16 length of the whole text, line breaks counted as "\r\n".
    std::uint64_t length() const;

    /// Offsets into the text as `text` gives it, and back; `offset` beyond the end gives the end.
    std::uint64_t offsetOf(TextPosition position) const;
    TextPosition positionAt(std::uint64_t offset) const;
    /// `position` moved into the text: past the end of its line or the last line, to that end.
    TextPosition clamped(TextPosition position) const;

    /// Replaces the text from `from` to `to` (from <= to) by `inserted`, whose line breaks are
    /// "\r\n", "\n" or "\r"; returns where the inserted text ends.
    TextPosition replace(TextPosition from, TextPosition to, std::wstring_view inserted);

  private:
    struct Run {
        std::shared_ptr<const LineSource> source;  // nullptr for edited lines
        std::size_t first = 0;                     // first line of `source`
        std::size_t count = 0;
        std::vector<std::wstring> edited;
    };

    /// The run holding line `index`, and the line's place in it.
    std::pair<std::size_t, std::size_t> locate(std::size_t index) const;
    void appendLines(std::size_t first, std::size_t last, std::wstring& out) const;
    const std::vector<std::uint64_t>& lineStarts() const;

    std::vector<Run> runs_;
    std::size_t lineCount_ = 0;
    // Offsets of the line starts, made when first asked for after a change.
    mutable std::vector<std::uint64_t> lineStarts_;
};

/// Splits `text` at its line breaks ("\r\n", "\n" or "\r").
std::vector<std::wstring> SplitLines(std::wstring_view text);

}  // namespace kobrana::win32
