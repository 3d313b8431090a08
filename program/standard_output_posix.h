#pragma once

#include <string>

#include "program/command_line.h"

namespace kobrana::program {

/// `kobrana --list` on a POSIX system: the lines go to standard output, the messages to standard
/// error, a closed pipe ends it quietly and SIGINT stops it. Returns the exit status.
int ListToStandardOutput(const std::string& directory, const ListRequest& request);

}  // namespace kobrana::program
