/*
 * Records how path lines are written, as a base and a numbering flag, and undoes that for one line
 * at a time.
 */
#include "column/listed_paths.h"

#include "listing/command/listing_window.h"
#include "listing/text/listing_base.h"

namespace kobrana::column {

ListedPaths ListedPathsOf(const ListingWindow& window) {
    return {.base = window.relativePaths() ? ListingBase(window.selectedDir()) : std::string(),
            .numbered = window.numberLines()};
}

std::optional<std::string> PathOfLine(std::string_view line, std::size_t number,
                                      const ListedPaths& listed) {
    if (listed.numbered) {
        const std::string prefix = std::to_string(number) + '.';
        if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    }
    if (line.empty()) return std::nullopt;
    return listed.base + std::string(line);
}

}  // namespace kobrana::column
