#include "listing/mask/file_mask.h"

#include <algorithm>
#include <array>

#include "listing/mask/mask_parts.h"
#include "listing/text/path_syntax.h"
#include "listing/text/upper_text.h"
#include "listing/text/utf8.h"

namespace kobrana {
namespace {

bool IsDotsAndStars(std::u32string_view pattern) {
    return std::all_of(pattern.begin(), pattern.end(),
                       [](char32_t c) { return c == U'*' || c == U'.'; });
}

// A leading star takes the whole name and leaves only dots and stars behind.
bool MatchesEveryName(std::u32string_view pattern) {
    return !pattern.empty() && pattern.front() == U'*' && IsDotsAndStars(pattern);
}

// Glob match with `*` (any run) and `?` (one character) in the pattern only; both texts already
// upper-cased. Backtracks only to the last star, so it runs in time proportional to the product
// at worst. The first way through that uses up the name leaves the least of the pattern, so the
// dots-and-stars check needs no second try.
bool MatchesPattern(std::u32string_view pattern, std::u32string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::u32string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::u32string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    return IsDotsAndStars(pattern.substr(p));
}

// A name upper-cased, decoded once however many patterns look at it. A name has no more
// characters than bytes, and names are short, so it is decoded into room on the stack, where
// no allocation is made for it; only a longer text gets room of its own.
class UpperName {
  public:
    explicit UpperName(std::string_view name) {
        if (name.size() > kRoom) {
            long_ = UpperCodePoints(name);
            return;
        }
        for (std::size_t at = 0; at < name.size();) {
            room_[size_++] = UpperCase(NextCodePoint(name, at));
        }
    }
    std::u32string_view text() const {
        return long_.empty() ? std::u32string_view(room_.data(), size_) : long_;
    }

  private:
    static constexpr std::size_t kRoom = 256;
    std::array<char32_t, kRoom> room_;
    std::size_t size_ = 0;
    std::u32string long_;
};

}  // namespace

void FileMask::Patterns::add(std::string_view pattern) {
    // No name holds a separator, so a pattern with one matches nothing.
    if (matchesEverything_ || std::any_of(pattern.begin(), pattern.end(), IsNameBoundary)) return;
    std::string text;
    AppendAsValidUtf8(text, pattern);
    std::u32string upper = UpperCodePoints(text);
    if (MatchesEveryName(upper)) {
        matchesEverything_ = true;
        patterns_.clear();
        return;
    }
    patterns_.push_back(std::move(upper));
}

bool FileMask::Patterns::matches(std::u32string_view upperName) const {
    return matchesEverything_ ||
           std::any_of(patterns_.begin(), patterns_.end(), [&](const std::u32string& pattern) {
               return MatchesPattern(pattern, upperName);
           });
}

FileMask::FileMask(std::string_view mask) {
    bool anyListingPart = false;
    bool anyPart = false;
    for (const MaskPart& part : SplitMask(mask)) {
        anyPart = true;
        switch (part.kind) {
            case MaskPartKind::ListsFiles:
                anyListingPart = true;
                listed_.add(part.pattern);
                break;
            case MaskPartKind::LeavesOutFiles:
                leftOutFiles_.add(part.pattern);
                break;
            case MaskPartKind::LeavesOutDirectories:
                leftOutDirectories_.add(part.pattern);
                break;
        }
    }
    listsEveryFile_ = listed_.matchesEverything() || (anyPart && !anyListingPart);
}

bool FileMask::matchesSomeFiles(std::string_view name) const {
    if (!listsEveryFile_ && listed_.empty()) return false;
    const UpperName upper(name);
    return (listsEveryFile_ || listed_.matches(upper.text())) &&
           !leftOutFiles_.matches(upper.text());
}

bool FileMask::leavesOutDirectory(std::string_view name) const {
    return !leftOutDirectories_.empty() && leftOutDirectories_.matches(UpperName(name).text());
}

}  // namespace kobrana
