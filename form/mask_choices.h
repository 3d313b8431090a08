#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kobrana::form {

/// The masks of the mask box's drop-down: those used with 生成 this session, newest first and at
/// most kMostUsed, above the presets, which stay in their order below them. Nothing is kept
/// after the program ends.
class MaskChoices {
  public:
    static constexpr std::size_t kMostUsed = 10;

    /// Records `mask` as used: it goes to the top, once. A preset stays where it is, and a mask
    /// of no parts (empty, blanks or separators alone) is not recorded.
    void use(std::string_view mask);
    /// The drop-down's entries, top first.
    std::vector<std::string> entries() const;

  private:
    std::vector<std::string> used_;
};

}  // namespace kobrana::form
