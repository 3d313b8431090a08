#pragma once

#include <string_view>

namespace kobrana {

#ifdef _WIN32
/// The separator a base directory gets when it does not end with one.
inline constexpr char kPathSeparator = '\\';
/// Characters after which a file name starts: the separator, and the drive's colon.
inline constexpr std::string_view kNameBoundaries = "\\:";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kNameBoundaries = "/";
#endif

}  // namespace kobrana
