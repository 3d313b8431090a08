// Start-up on Windows: the command line, the window, and the message loop until it closes.
#include <windows.h>

#include "win32/start_up.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return kobrana::win32::RunProgram(); }
