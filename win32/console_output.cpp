/*
 * Picks a handle for the text, then a way of writing that suits it: UTF-16 for a console, the
 * bytes unchanged for a file or pipe.
 */
#include "win32/console_output.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace kobrana::win32 {

void PrintToStarter(std::string_view text, bool toError) {
    HANDLE output = GetStdHandle(toError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    bool ownHandle = false;
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        // With no console to attach to, the text is dropped silently.
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        output = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
        if (output == INVALID_HANDLE_VALUE) return;
        // Only a handle opened here is closed; the standard ones stay usable for later calls.
        ownHandle = true;
    }
    DWORD mode = 0;
    DWORD written = 0;
    // Succeeds only for console handles, which tells them from files and pipes.
    if (GetConsoleMode(output, &mode)) {
        // A console shows UTF-16 whatever its code page.
        const std::wstring wide = Wide(text);
        WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
    if (ownHandle) CloseHandle(output);
}

}  // namespace kobrana::win32
