#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kobrana {

/// A file-name mask as typed into the mask box. `*` matches any run of characters (dots too),
/// `?` exactly one character, every other character itself, ignoring case; in the name every
/// character is itself, `*` and `?` too. Once the name is used up, what is left of the mask
/// matches if it holds only dots and stars, so "*.*" and "README.*" match "README".
/// Trailing blanks and dots are ignored; an empty mask or one holding a separator matches nothing.
///
/// A mask holding `;` (or the full-width `；`) is a list: a name matches when any part does.
/// Blank parts are ignored, as are the blanks (space, tab, U+3000) around each part; each part
/// follows the rules above. A part beginning with `!` leaves out instead: `!PATTERN` the files
/// whose names match, `!PATTERN/` the directories, which are then never entered. A mask made only
/// of such parts lists every file it does not leave out.
class FileMask {
  public:
    explicit FileMask(std::string_view mask);

    /// True when the file `name` (UTF-8, one file name without any directory) is listed.
    bool matches(std::string_view name) const {
        // Most masks list every file; that answer needs no call for each name.
        return (listsEveryFile_ && leftOutFiles_.empty()) || matchesSomeFiles(name);
    }
    /// True when the directory `name` is left out, with all that lies below it.
    bool leavesOutDirectory(std::string_view name) const;

  private:
    /// Upper-cased patterns of one kind of part; a name matches when any one does.
    class Patterns {
      public:
        void add(std::string_view pattern);
        bool empty() const { return !matchesEverything_ && patterns_.empty(); }
        bool matchesEverything() const { return matchesEverything_; }
        bool matches(std::u32string_view upperName) const;

      private:
        bool matchesEverything_ = false;
        std::vector<std::u32string> patterns_;
    };

    bool matchesSomeFiles(std::string_view name) const;

    Patterns listed_;
    Patterns leftOutFiles_;
    Patterns leftOutDirectories_;
    bool listsEveryFile_ = false;
};

}  // namespace kobrana
