#pragma once

#include <string_view>
#include <vector>

namespace kobrana {

/// What one part of a mask does with the names it matches.
enum class MaskPartKind {
    ListsFiles,           ///< `PATTERN`: files whose names match are listed
    LeavesOutFiles,       ///< `!PATTERN`: files whose names match are not
    LeavesOutDirectories  ///< `!PATTERN/`: directories whose names match are never entered
};

struct MaskPart {
    MaskPartKind kind;
    /// The pattern alone: without `!`, the ending separator, the blanks around it and its trailing
    /// blanks and dots. Never empty.
    std::string_view pattern;
};

/// Splits a mask as typed into its parts. `;` and the full-width `；` that Chinese input methods
/// type separate parts; blanks (space, tab, U+3000) around a part are ignored, and so is a part
/// left blank, a lone `!` among them. The parts view `mask`.
std::vector<MaskPart> SplitMask(std::string_view mask);

/// True when `mask` holds a blank inside it but no separator, as "*.txt *.md" typed for two
/// masks does: a listing of nothing by such a mask is worth a hint.
bool LooksSeparatedByBlanks(std::string_view mask);

}  // namespace kobrana
