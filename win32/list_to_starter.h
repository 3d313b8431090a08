#pragma once

#include <string>

#include "program/command_line.h"

namespace kobrana::win32 {

/// `kobrana.exe --list`: the lines go to the standard output it was started with (see
/// StarterStream), the messages to its standard error, a closed pipe ends it quietly and Ctrl+C
/// stops it. Returns the exit status.
int ListToStarter(const std::string& directory, const program::ListRequest& request);

}  // namespace kobrana::win32
