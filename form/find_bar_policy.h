#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace kobrana::form {

/// The keys the find bar's field answers itself.
enum class FindBarKey { Return, F3, Escape, Other };

/// What a find bar does, each window's in its own way.
class FindBarCommands {
  public:
    virtual void findNext() = 0;
    virtual void findPrevious() = 0;
    /// Hides the bar and gives the focus back to its column.
    virtual void closeBar() = 0;

  protected:
    ~FindBarCommands() = default;
};

/// A key pressed in the find bar's field: Return or F3 goes to the next match, Shift with either
/// to the one before, and Esc closes the bar; with Ctrl, Alt or another modifier
/// (`otherModifier`) Return and F3 are left to others. True when the bar handled the key.
bool PressFindBarKey(FindBarCommands& bar, FindBarKey key, bool shift, bool otherModifier);

/// How long one slice of counting may take before the window handles its events again.
inline constexpr std::chrono::milliseconds kFindCountSlice{15};

struct Colour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

/// A field that found nothing turns this colour, as browsers' find bars do.
inline constexpr Colour kNotFoundBackground{0xff, 0xd6, 0xd6};

/// The bar's texts, in UTF-8.
inline constexpr std::string_view kFindPreviousCaption = "上一个";
inline constexpr std::string_view kFindNextCaption = "下一个";
inline constexpr std::string_view kFindMatchCaseCaption = "区分大小写";
/// The close button shows a cross; this names it to screen readers and in its tip.
inline constexpr std::string_view kFindCloseName = "关闭";
/// The field's tip while it shows that nothing was found.
inline constexpr std::string_view kFindNotFoundTip = "未找到";

}  // namespace kobrana::form
