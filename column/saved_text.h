#pragma once

#include <functional>
#include <string_view>

#include "column/column_text.h"

namespace kobrana::column {

/// The line break a saved file's lines end in: CRLF on Windows, LF elsewhere.
constexpr std::string_view SavedLineBreak() {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

/// Hands `write` the bytes of `text` as a file holds them, a chunk at a time: UTF-8 without a
/// BOM, each line ending in SavedLineBreak(), an empty last line being the break before it.
/// Each window writes them with its own platform's safe replacing of a file. Returns false when
/// `write` stopped it by returning false.
bool ForEachSavedChunk(const ColumnText& text, const std::function<bool(std::string_view)>& write);

}  // namespace kobrana::column
