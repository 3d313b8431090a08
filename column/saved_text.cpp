/*
 * Streams a text to a writer chunk by chunk, translating line breaks on the way where the platform
 * needs it.
 */
#include "column/saved_text.h"

#include <string>

namespace kobrana::column {

namespace {

// The chunk with each '\n' written as the saved line break.
std::string_view WithSavedLineBreaks(std::string_view chunk, std::string& room) {
    constexpr std::string_view lineBreak = SavedLineBreak();
    if (lineBreak == "\n") return chunk;
    room.clear();
    for (const char c : chunk) {
        if (c == '\n') {
            room.append(lineBreak);
        } else {
            room.push_back(c);
        }
    }
    return room;
}

}  // namespace

bool ForEachSavedChunk(const ColumnText& text, const std::function<bool(std::string_view)>& write) {
    const TextIndex last = text.lineCount() - 1;
    // Chunks end every line with a break, so an empty last line is left out: "a", "b" and "" give
    // two lines, the same as "a" and "b".
    const TextIndex wholeLines = text.line(last).empty() ? last : last + 1;
    // Reused by each chunk, so `write` must be done with its bytes before it returns.
    std::string room;
    return text.forEachChunk(0, wholeLines, {},
                             [&](std::string_view chunk, std::size_t, std::size_t) {
                                 return write(WithSavedLineBreaks(chunk, room));
                             });
}

}  // namespace kobrana::column
