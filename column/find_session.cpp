/*
 * Finds one match and then counts all matches in steps, keeping the tally between calls. A search
 * starts by clearing the old state, so the count always belongs to the current needle and match.
 * The counting calls then move one line mark forward through the text, and the shown text is built
 * from whatever they have reached. The text must stay the same between these calls, since the
 * match and the line mark are positions in it.
 */
#include "column/find_session.h"

#include <algorithm>

namespace kobrana::column {
namespace {

// Lines counted between two looks at the clock, their chunks made on several threads.
constexpr TextIndex kCountStep = 131072;

}  // namespace

std::optional<FoundText> FindSession::find(const ColumnText& text, std::string_view needle,
                                           bool matchCase, TextPosition selectionStart,
                                           TextPosition selectionEnd, FindDirection direction) {
    forget();
    search_.emplace(needle, matchCase);
    // An empty needle leaves both the match and the not-found flag unset, so the bar shows nothing
    // rather than a failed search.
    if (search_->empty()) return std::nullopt;
    switch (direction) {
        case FindDirection::Forward:
            current_ = FindNext(text, *search_, selectionEnd);
            break;
        case FindDirection::Backward:
            current_ = FindPrevious(text, *search_, selectionStart);
            break;
        case FindDirection::FromSelectionStart:
            current_ = FindNext(text, *search_, selectionStart);
            break;
    }
    notFound_ = !current_;
    return current_;
}

bool FindSession::countFor(const ColumnText& text, std::chrono::milliseconds slice) {
    if (!search_ || !current_) return false;
    const TextIndex lines = text.lineCount();
    const auto until = std::chrono::steady_clock::now() + slice;
    // A step at least, however short the slice, so that every call gets on.
    for (bool first = true;
         countedLines_ < lines && (first || std::chrono::steady_clock::now() < until);
         first = false) {
        // With 300000 lines the steps end at 131072, 262144 and 300000.
        const TextIndex end = std::min(lines, countedLines_ + kCountStep);
        const TextIndex matchLine = current_->start.line;
        // The step holding the match's line is split there, because the match's place needs the
        // total of the lines before it. With 40 matches above and 2 earlier on its line, the place
        // is 43; the line itself is then counted whole with the rest of the step.
        if (countedLines_ <= matchLine && matchLine < end) {
            total_ += CountMatches(text, *search_, countedLines_, matchLine);
            index_ = total_ + CountMatchesBefore(text, *search_, current_->start) + 1;
            total_ += CountMatches(text, *search_, matchLine, end);
        } else {
            total_ += CountMatches(text, *search_, countedLines_, end);
        }
        countedLines_ = end;
    }
    return counting(text);
}

bool FindSession::counting(const ColumnText& text) const {
    return search_ && current_ && countedLines_ < text.lineCount();
}

std::string FindSession::countText(const ColumnText& text) const {
    if (notFound_) return "未找到";
    if (!current_) return {};
    // The match itself is one, even before the slice that holds it has been counted.
    const std::string total =
        std::to_string(index_ ? std::max(total_, *index_) : std::max<std::size_t>(total_, 1));
    // Until the count reaches the match's line its place is unknown, so only a lower bound is
    // shown.
    if (!index_) return "至少 " + total + " 个";
    const std::string place = "第 " + std::to_string(*index_) + " 个，";
    if (counting(text)) return place + "至少 " + total + " 个";
    return place + "共 " + total + " 个";
}

void FindSession::forget() {
    search_.reset();
    current_.reset();
    notFound_ = false;
    countedLines_ = 0;
    total_ = 0;
    index_.reset();
}

}  // namespace kobrana::column
