#pragma once

namespace kobrana {

#ifdef _WIN32
/// The separator a base directory gets when it does not end with one.
inline constexpr char kPathSeparator = '\\';
/// True for the characters after which a file name starts: either separator, and the drive's
/// colon.
constexpr bool IsNameBoundary(char c) { return c == '\\' || c == '/' || c == ':'; }
#else
inline constexpr char kPathSeparator = '/';
constexpr bool IsNameBoundary(char c) { return c == '/'; }
#endif

}  // namespace kobrana
