#include "win32/start_up.h"

// The shell's header needs the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
// clang-format on

#include <string>
#include <vector>

#include "listing/text/text_rules.h"
#include "program/command_line.h"
#include "program/start_directory.h"
#include "win32/console_output.h"
#include "win32/list_to_starter.h"
#include "win32/main_form.h"
#include "win32/status_panels.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using program::CommandLine;

// The program's arguments as the core's UTF-8, parsed by the system's own rules for quotes.
std::vector<std::string> Arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 0; index < count; ++index) arguments.push_back(Narrow(wide[index]));
    LocalFree(wide);
    return arguments;
}

// A relative directory is taken from the current directory, as the shell would take it.
std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    full.resize(length);
    return full;
}

}  // namespace

int RunProgram() {
    const std::vector<std::string> arguments = Arguments();
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    const CommandLine commandLine =
        program::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    switch (commandLine.action) {
        case CommandLine::Action::PrintHelp:
            PrintToStarter(program::UsageText(), false);
            return 0;
        case CommandLine::Action::PrintVersion:
            PrintToStarter(program::VersionLine(), false);
            return 0;
        case CommandLine::Action::UsageError:
            PrintToStarter("kobrana: " + commandLine.error + "\n\n" + program::UsageText(), true);
            return 2;
        case CommandLine::Action::List:
            return ListToStarter(Narrow(FullPath(Wide(commandLine.directory))), commandLine.list);
        case CommandLine::Action::OpenWindow:
            break;
    }

    // The folder dialog is a COM object of the shell's, which wants a single-threaded apartment.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    TForm1& form = TForm1::Create();
    if (!commandLine.directory.empty()) {
        const std::string directory =
            program::DirectoryToChoose(Narrow(FullPath(Wide(commandLine.directory))));
        form.chooseDirectory(Wide(directory));
        // Said at once rather than only after 生成.
        if (!program::DirectoryOpens(directory)) {
            SetPanelText(form.StatusBar1, 0, Wide(NotOpenedText()));
        }
    }
    ShowWindow(form.Form1, SW_SHOWNORMAL);
    UpdateWindow(form.Form1);
    const int exitCode = RunMessageLoop(form);
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}

}  // namespace kobrana::win32
