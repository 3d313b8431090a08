#include "file_mask.h"

#include <algorithm>

#include "path_syntax.h"
#include "upper_text.h"
#include "utf8.h"

namespace kobrana {
namespace {

constexpr char kListSeparator = ';';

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

}  // namespace

FileMask::FileMask(std::string_view mask) {
    if (mask.find(kListSeparator) == std::string_view::npos) {
        addPart(mask);
        return;
    }
    for (std::size_t start = 0; start <= mask.size() && !matchesEverything_;) {
        const std::size_t end = std::min(mask.find(kListSeparator, start), mask.size());
        std::string_view part = mask.substr(start, end - start);
        part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
        addPart(part);
        start = end + 1;
    }
}

void FileMask::addPart(std::string_view part) {
    const std::size_t kept = part.find_last_not_of(" .");
    if (kept == std::string_view::npos) return;
    part = part.substr(0, kept + 1);
    if (std::any_of(part.begin(), part.end(), IsNameBoundary)) return;

    std::string text;
    AppendAsValidUtf8(text, part);
    std::u32string pattern = UpperCodePoints(text);
    if (MatchesEveryName(pattern)) {
        matchesEverything_ = true;
        patterns_.clear();
        return;
    }
    patterns_.push_back(std::move(pattern));
}

bool FileMask::matches(std::string_view name) const {
    if (matchesEverything_) return true;
    if (patterns_.empty()) return false;
    // Decoded once, however many parts the list has, into room kept from the names before.
    thread_local std::u32string upperName;
    AssignUpperCodePoints(upperName, name);
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const std::u32string& pattern) {
        return MatchesPattern(pattern, upperName);
    });
}

}  // namespace kobrana
