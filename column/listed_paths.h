#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kobrana {
class ListingWindow;
}

namespace kobrana::column {

/// How the run that filled the columns wrote the path column's lines, so that a line can be
/// turned back into the file it names after the options have changed.
struct ListedPaths {
    /// What goes before a line to make the full path: the listed directory's base for paths
    /// shown relative to it, empty for full paths.
    std::string base;
    bool numbered = false;
};

/// The way `window`'s inputs would write the path column now, as a run reads them.
ListedPaths ListedPathsOf(const ListingWindow& window);

/// The path that line `number` (1-based) of the path column names, or nothing when the line
/// cannot be one. A number prefix is taken off only when it is the line's own number, as the
/// run wrote it: a name such as "12.txt" keeps its digits on every other line.
std::optional<std::string> PathOfLine(std::string_view line, std::size_t number,
                                      const ListedPaths& listed);

}  // namespace kobrana::column
