#pragma once

#include <string>
#include <string_view>

namespace kobrana {

/// `text` (well-formed UTF-8) upper-cased by the user's locale, as code points.
std::u32string UpperCodePoints(std::string_view text);

/// Appends `text` upper-cased by the user's locale, as UTF-8; used as a key to sort names.
void AppendUpperUtf8(std::string& out, std::string_view text);

}  // namespace kobrana
