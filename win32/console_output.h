#pragma once

#include <string_view>

namespace kobrana::win32 {

/// Writes UTF-8 `text` where the program was started from: to its standard output or error
/// when the caller handed one over (a pipe, a file), else to the console of the process that
/// started it, if that has one. A window program has no console of its own.
void PrintToStarter(std::string_view text, bool toError);

}  // namespace kobrana::win32
