#pragma once

#include <cstddef>
#include <string>

namespace kobrana::bench {

/// Counts the files below `directory`, a full path in UTF-8, the plain way: one FindFirstFileExW
/// search a directory, each by its full extended ("\\?\") path. Links are not entered.
std::size_t CountFilesNaively(const std::string& directory);

}  // namespace kobrana::bench
