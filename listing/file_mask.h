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
/// A mask holding `;` is a list: a name matches when any part does. Blank parts are ignored, as
/// are the blanks around each part; each part follows the rules above.
class FileMask {
  public:
    explicit FileMask(std::string_view mask);

    /// True when `name` (UTF-8, one file name without any directory) matches.
    bool matches(std::string_view name) const;

  private:
    void addPart(std::string_view part);

    bool matchesEverything_ = false;
    std::vector<std::u32string> patterns_;  // upper-cased; a name matches when any one does
};

}  // namespace kobrana
