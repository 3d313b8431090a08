/*
 * Runs the list command with its output going to the starter's streams and Ctrl+C turned into a
 * stop request. The handler runs on another thread and reaches the stop source through a global
 * pointer, which is set before the handler is registered and cleared after it is removed. Calls
 * must therefore not overlap.
 */
#include "win32/list_to_starter.h"

#include <windows.h>

#include <stop_token>

#include "program/list_command.h"
#include "win32/console_output.h"

namespace kobrana::win32 {
namespace {

class StarterOutput final : public program::ListOutput {
  public:
    Written write(std::string_view bytes) override { return output_.write(bytes); }
    void writeError(std::string_view text) override { error_.write(text); }

  private:
    StarterStream output_{false};
    StarterStream error_{true};
};

// The console calls its handler on a thread of its own, where a stop may be asked for.
std::stop_source* interruptStop = nullptr;

BOOL WINAPI StopOnInterrupt(DWORD event) {
    // FALSE leaves events such as closing the console to the next handler. TRUE for the two
    // interrupts keeps the default handler from ending the process, so that the command can stop
    // by itself.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interruptStop->request_stop();
    return TRUE;
}

}  // namespace

int ListToStarter(const std::string& directory, const program::ListRequest& request) {
    StarterOutput output;
    std::stop_source interrupt;
    interruptStop = &interrupt;
    SetConsoleCtrlHandler(StopOnInterrupt, TRUE);
    const int status = program::RunListCommand(directory, request, output, interrupt.get_token());
    SetConsoleCtrlHandler(StopOnInterrupt, FALSE);
    interruptStop = nullptr;
    return status;
}

}  // namespace kobrana::win32
