#pragma once

#include <string>
#include <string_view>

namespace kobrana {

/// The mask box's tooltip, as UTF-8: the rules of masks in short, after the whole mask when the
/// box is too narrow to show it (`maskFits` false).
std::string MaskBoxToolTip(std::string_view mask, bool maskFits);

}  // namespace kobrana
