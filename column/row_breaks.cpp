#include "column/row_breaks.h"

namespace kobrana::column {

std::vector<TextIndex> RowStarts(std::span<const UnitBreak> units, int width) {
    std::vector<TextIndex> starts = {0};
    std::size_t rowStart = 0;
    // The latest place after the row's start where the next row may start; 0 for none yet.
    std::size_t lastChance = 0;
    long long used = 0;
    for (std::size_t at = 0; at < units.size();) {
        // One character: its first unit and the units after it that start none.
        std::size_t next = at + 1;
        long long advance = units[at].advance;
        while (next < units.size() && !units[next].characterStart) advance += units[next++].advance;
        if (at > rowStart) {
            if (units[at].rowMayStart) lastChance = at;
            if (!units[at].blank && used + advance > width) {
                const std::size_t breakAt = lastChance > rowStart ? lastChance : at;
                starts.push_back(static_cast<TextIndex>(breakAt));
                used = 0;
                for (std::size_t unit = breakAt; unit < at; ++unit) used += units[unit].advance;
                rowStart = breakAt;
                lastChance = 0;
                // What came along from the row before may leave no room for this character.
                if (at > rowStart && used + advance > width) {
                    starts.push_back(static_cast<TextIndex>(at));
                    used = 0;
                    rowStart = at;
                }
            }
        }
        used += advance;
        at = next;
    }
    return starts;
}

}  // namespace kobrana::column
