#pragma once

#include <stop_token>
#include <string>
#include <string_view>

#include "program/command_line.h"

namespace kobrana::program {

/// Where `kobrana --list` writes: standard output and standard error, whatever they are.
class ListOutput {
  public:
    enum class Written { All, ReaderGone, Failed };

    virtual ~ListOutput() = default;
    /// Writes `bytes` to standard output, whole; ReaderGone once nobody reads it any more (a
    /// closed pipe), Failed when the system refused it otherwise.
    virtual Written write(std::string_view bytes) = 0;
    /// Whether the reader of standard output is still there, asked while nothing is written.
    virtual bool stillRead() { return true; }
    /// Writes UTF-8 `text` to standard error.
    virtual void writeError(std::string_view text) = 0;
};

/// The exit statuses of `kobrana --list`.
enum ListStatus : int {
    kListed = 0,
    kNotOpened = 1,
    kBadUsage = 2,
    kIncomplete = 3,  // for want of memory or descriptors, or standard output failed
    kInterrupted = 130,
};

/// Lists `directory` (absolute, the file system's bytes) as the window would for `request`, and
/// writes the chosen column's lines to `output` as the listing's beginning grows. A reader that
/// goes away ends the run quietly; `stop` (an interrupt) ends it at once. Returns the exit status,
/// with the reason on standard error for every status but kListed.
int RunListCommand(const std::string& directory, const ListRequest& request, ListOutput& output,
                   std::stop_token stop);

}  // namespace kobrana::program
