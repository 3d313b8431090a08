#include "file_mask.h"

#include <algorithm>

#include "path_syntax.h"
#include "upper_text.h"
#include "utf8.h"

namespace kobrana {
namespace {

bool IsAllStars(std::u32string_view pattern) {
    return std::all_of(pattern.begin(), pattern.end(), [](char32_t c) { return c == U'*'; });
}

// Glob match with `*` (any run) and `?` (one character); both texts already upper-cased.
// Backtracks only to the last star, so it runs in time proportional to the product at worst.
bool MatchesPattern(std::u32string_view pattern, std::u32string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u32string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            starName = n;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

}  // namespace

FileMask::FileMask(std::string_view mask) {
    const std::size_t kept = mask.find_last_not_of(" .");
    if (kept == std::string_view::npos) return;
    mask = mask.substr(0, kept + 1);
    if (std::any_of(mask.begin(), mask.end(), IsNameBoundary)) return;

    std::string text;
    AppendAsValidUtf8(text, mask);
    pattern_ = UpperCodePoints(text);
    const std::size_t lastDot = pattern_.rfind(U'.');
    if (lastDot != std::u32string::npos &&
        IsAllStars(std::u32string_view(pattern_).substr(lastDot + 1))) {
        withoutDotStars_ = pattern_.substr(0, lastDot);
    }
    const bool everything =
        IsAllStars(pattern_) ||
        (withoutDotStars_ && !withoutDotStars_->empty() && IsAllStars(*withoutDotStars_));
    kind_ = everything ? Kind::Everything : Kind::Pattern;
}

bool FileMask::matches(std::string_view name) const {
    if (kind_ != Kind::Pattern) return kind_ == Kind::Everything;
    const std::u32string upperName = UpperCodePoints(name);
    return MatchesPattern(pattern_, upperName) ||
           (withoutDotStars_ && MatchesPattern(*withoutDotStars_, upperName));
}

}  // namespace kobrana
