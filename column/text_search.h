#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana {

/// A text to find in lines of UTF-8, case ignored by the same fixed Unicode rule as masks
/// (simple upper-casing, the same for every user and locale) unless case is to match. Matches
/// never overlap: each search goes on after the end of the match before. Several threads may
/// search with one at once.
class TextSearch {
  public:
    TextSearch(std::string_view needle, bool matchCase);

    /// True when there is nothing to find; such a search never matches.
    bool empty() const { return needle_.empty(); }

    /// Lines of `chunk`, each ending in '\n', counted from 0: the first and the last that hold a
    /// match, or npos when none does.
    std::size_t firstLineWithMatch(std::string_view chunk) const;
    std::size_t lastLineWithMatch(std::string_view chunk) const;
    /// How many matches `chunk` holds.
    std::size_t count(std::string_view chunk) const;

    /// Where the matches of one line (no '\n') start and end, in bytes of `line`, from the left.
    struct Match {
        std::size_t start;
        std::size_t end;
        bool operator==(const Match&) const = default;
    };
    std::vector<Match> matchesIn(std::string_view line) const;

  private:
    /// `chunk` as it is compared: upper-cased into `room` unless case is to match. Line breaks
    /// stay where they are counted, though other characters may change their length. The room
    /// is the caller's rather than the thread's: a thread-local string's destructor at thread
    /// exit crashes statically linked Windows builds.
    std::string_view compared(std::string_view chunk, std::string& room) const;

    bool matchCase_;
    std::string needle_;
    std::u32string needleCodePoints_;
};

}  // namespace kobrana
