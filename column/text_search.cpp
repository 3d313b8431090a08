/*
 * Finds a fixed text in UTF-8, with or without regard to case. The constructor prepares the needle
 * once, as bytes and as code points. The chunk searches compare bytes in a copy upper-cased as a
 * whole and report only line numbers or counts, so changed lengths do no harm there. matchesIn()
 * compares code points instead, because its offsets must fit the line as given.
 */
#include "column/text_search.h"

#include <algorithm>
#include <functional>

#include "listing/text/upper_text.h"
#include "listing/text/utf8.h"

namespace kobrana {
namespace {

std::size_t LineBreaksBefore(std::string_view text, std::size_t at) {
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

}  // namespace

TextSearch::TextSearch(std::string_view needle, bool matchCase) : matchCase_(matchCase) {
    std::string valid;
    // Invalid bytes are replaced before upper-casing and decoding, so both forms of the needle
    // come from the same valid text.
    AppendAsValidUtf8(valid, needle);
    needle_ = matchCase ? valid : std::string();
    if (!matchCase) AppendUpperUtf8(needle_, valid);
    needleCodePoints_ = DecodeUtf8(needle_);
}

std::string_view TextSearch::compared(std::string_view chunk, std::string& room) const {
    if (matchCase_) return chunk;
    AppendUpperUtf8(room, chunk);
    return room;
}

std::size_t TextSearch::firstLineWithMatch(std::string_view chunk) const {
    if (empty()) return std::string_view::npos;
    std::string room;
    const std::string_view text = compared(chunk, room);
    const std::size_t at = text.find(needle_);
    return at == std::string_view::npos ? at : LineBreaksBefore(text, at);
}

std::size_t TextSearch::lastLineWithMatch(std::string_view chunk) const {
    if (empty()) return std::string_view::npos;
    std::string room;
    const std::string_view text = compared(chunk, room);
    const std::size_t at = text.rfind(needle_);
    return at == std::string_view::npos ? at : LineBreaksBefore(text, at);
}

std::size_t TextSearch::count(std::string_view chunk) const {
    if (empty()) return 0;
    std::string room;
    const std::string_view text = compared(chunk, room);
    const std::boyer_moore_horspool_searcher searcher(needle_.begin(), needle_.end());
    std::size_t matches = 0;
    // An empty needle would match without moving on and loop forever, hence the early return
    // above.
    for (auto at = text.begin();; ++matches) {
        at = std::search(at, text.end(), searcher);
        if (at == text.end()) return matches;
        at += static_cast<std::ptrdiff_t>(needle_.size());
    }
}

// Compared character by character, so that the offsets are those of the line itself even where
// upper-casing changes a character's length.
std::vector<TextSearch::Match> TextSearch::matchesIn(std::string_view line) const {
    std::vector<Match> matches;
    if (empty()) return matches;
    if (!IsValidUtf8(line)) return matches;  // lines are shown text, always valid
    std::vector<std::size_t> starts;         // byte offset of each character, and the end
    std::u32string characters;
    for (std::size_t at = 0; at < line.size();) {
        starts.push_back(at);
        const char32_t character = NextCodePoint(line, at);
        characters.push_back(matchCase_ ? character : UpperCase(character));
    }
    // The extra entry gives a match that reaches the line's end its end offset: "aé" has starts 0,
    // 1, 3, so "é" is {1, 3}.
    starts.push_back(line.size());
    const std::size_t length = needleCodePoints_.size();
    for (std::size_t at = 0; at + length <= characters.size();) {
        if (std::u32string_view(characters).substr(at, length) == needleCodePoints_) {
            matches.push_back({starts[at], starts[at + length]});
            // Going on past the match keeps matches apart: "aa" is found once in "aaa".
            at += length;
        } else {
            ++at;
        }
    }
    return matches;
}

}  // namespace kobrana
