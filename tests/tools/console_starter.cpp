// Starts a program from a console of its own, as a user starts it from cmd, and writes what the
// program printed on that console to a file, as UTF-8 lines without their trailing blanks, after
// a first line with the program's exit code.
// Usage: console_starter.exe OUTPUT PROGRAM [ARGUMENT]...
#include <windows.h>

#include <cstdio>
#include <string>

#include "win32/wide_text.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fputs("usage: console_starter.exe OUTPUT PROGRAM [ARGUMENT]...\n", stderr);
        return 2;
    }
    FreeConsole();
    if (!AllocConsole()) return 1;
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring command;
    for (int index = 2; index < argc; ++index) {
        if (index > 2) command += L' ';
        command += L'"' + std::wstring(argv[index]) + L'"';
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    GetConsoleScreenBufferInfo(console, &screen);
    std::string text = std::to_string(exitCode) + "\n";
    for (SHORT row = 0; row <= screen.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(screen.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
        line.resize(line.find_last_not_of(L' ') + 1);
        if (row < screen.dwCursorPosition.Y || !line.empty()) {
            text += kobrana::win32::Narrow(line) + "\n";
        }
    }
    std::FILE* output = _wfopen(argv[1], L"wb");
    if (output == nullptr) return 1;
    std::fwrite(text.data(), 1, text.size(), output);
    std::fclose(output);
    return 0;
}
