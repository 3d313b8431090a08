#pragma once

#include <functional>
#include <string_view>

#include "column/column_text.h"
#include "column/listed_paths.h"

namespace kobrana::column {

/// The three columns of a listing as the window holds them now, edits included.
struct ListingColumns {
    const ColumnText& names;
    const ColumnText& paths;
    const ColumnText& map;
};

/// The header row of the table, without its line break.
inline constexpr std::string_view kCsvHeader = "文件名,文件路径,文件名=文件路径,大小,修改时间";

/// Hands `write` the bytes of the columns as one table in CSV (RFC 4180), a chunk at a time:
/// UTF-8 with a byte order mark, so that spreadsheet programs on Windows read the names right,
/// the header, then one row per line index with the three columns' lines, a short column giving
/// empty cells, and the size in bytes and the local time of the last change of the file the
/// path column's line names, read now and on several threads. A line that names no file gives
/// empty facts. Fields are quoted where they hold a comma, a quote or a line break; each row ends
/// in CRLF. Returns false when `write` stopped it by returning false.
bool ForEachCsvChunk(const ListingColumns& columns, const ListedPaths& listed,
                     const std::function<bool(std::string_view)>& write);

/// Appends `field` to a CSV row, quoted when it has to be.
void AppendCsvField(std::string& row, std::string_view field);

}  // namespace kobrana::column
