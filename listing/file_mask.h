#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kobrana {

/// A file-name mask as typed into the mask box. `*` matches any run of characters (dots too),
/// `?` exactly one character, every other character itself, ignoring case. A mask whose last dot
/// is followed only by stars also matches names without that dot ("*.*" matches "README").
/// Trailing blanks and dots are ignored; an empty mask or one holding a separator matches nothing.
class FileMask {
  public:
    explicit FileMask(std::string_view mask);

    /// True when `name` (UTF-8, one file name without any directory) matches.
    bool matches(std::string_view name) const;

  private:
    enum class Kind { Nothing, Everything, Pattern };

    Kind kind_ = Kind::Nothing;
    std::u32string pattern_;  // upper-cased
    // The pattern before its last dot, when only stars follow that dot: it also matches.
    std::optional<std::u32string> withoutDotStars_;
};

}  // namespace kobrana
