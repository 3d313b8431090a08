#pragma once

#include <string>

namespace kobrana::program {

/// The directory that `path` from the command line chooses (absolute, UTF-8 on Windows, the file
/// system's bytes elsewhere): `path` itself, or the directory that holds it when it names a
/// file, as a file dropped on the window chooses its folder.
std::string DirectoryToChoose(const std::string& path);

/// Whether a scan could open `directory` now, so that a window that starts with it chosen can
/// say at once that it cannot.
bool DirectoryOpens(const std::string& directory);

}  // namespace kobrana::program
