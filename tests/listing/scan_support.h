#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana::testing {

/// The paths `ScanDirectoryTree` or `ScanDirectory` lists for `directory` and `mask`.
std::vector<std::string> ScanTreePaths(const std::string& directory,
                                       const std::string& mask = "*.*");
std::vector<std::string> ScanFlatPaths(const std::string& directory,
                                       const std::string& mask = "*.*");

/// The order a scan gives names of ASCII letters: compared upper-cased, then by their bytes.
bool ComesBeforeInAsciiOrder(std::string_view a, std::string_view b);

#ifndef _WIN32
/// How many descriptors the process has open, to prove that a scan closes what it opens.
std::size_t OpenDescriptorCount();
#endif

/// Lowers the descriptor limit so that the process can open exactly `spare` more descriptors,
/// after running `warmUp` once while it still has plenty: UBSan checks each class the first time
/// it meets one, through a pipe that a process out of descriptors cannot make. Returns why it
/// could not, or "".
std::string LeaveDescriptors(std::size_t spare, const std::function<void()>& warmUp);

/// Empty when the listings are equal, else where they first differ, kept short even for paths
/// tens of thousands of characters long.
std::string DescribeMismatch(const std::vector<std::string>& actual,
                             const std::vector<std::string>& expected);

}  // namespace kobrana::testing
