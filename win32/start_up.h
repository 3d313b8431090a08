#pragma once

namespace kobrana::win32 {

/// The program: reads the command line (`kobrana [DIR]`, --help, --version), then opens the
/// window and runs it until it closes. Returns the exit code.
int RunProgram();

}  // namespace kobrana::win32
