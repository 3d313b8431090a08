#pragma once

#include <windows.h>

#include <string_view>

#include "program/list_command.h"

namespace kobrana::win32 {

/// Standard output or error where the program was started from: the handle the caller handed
/// over (a pipe, a file), else the console of the process that started it, if that has one. A
/// window program has no console of its own.
class StarterStream {
  public:
    using Written = program::ListOutput::Written;

    explicit StarterStream(bool toError);
    ~StarterStream();
    StarterStream(const StarterStream&) = delete;
    StarterStream& operator=(const StarterStream&) = delete;

    /// Writes UTF-8 `text`: to a console as UTF-16, whatever its code page, else as its bytes.
    /// ReaderGone once the reader of a pipe has closed it.
    Written write(std::string_view text);

  private:
    HANDLE handle_ = nullptr;
    bool ownHandle_ = false;
    bool console_ = false;
};

/// Writes UTF-8 `text` through a StarterStream, once.
void PrintToStarter(std::string_view text, bool toError);

}  // namespace kobrana::win32
