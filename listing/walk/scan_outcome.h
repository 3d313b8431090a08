#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace kobrana {

/// Called once when a scan starts, then at least every 50 ms, never per entry, with the number of
/// files found so far, and at the end of a complete scan with the size of the whole list; lets a
/// window show a running count. Always called on the thread that started the scan. The count is
/// the length of the listing's beginning, already in the list: during the call, the list's paths
/// below it are final and may be read, on this thread or on any other it is handed to, while the
/// scan appends more. It is called at once when the first files
/// are listed, and counts never go down.
using ScanProgress = std::function<void(std::size_t filesFound)>;

/// Called on the thread that started the scan when the listing's beginning has waited more than
/// a second for one directory to be read, with that directory's path as the listing shows it,
/// and once more with an empty path when the beginning moves on (or the scan ends).
using AwaitedDirectoryReport = std::function<void(std::string_view directory)>;

/// How a scan ended.
enum class ScanOutcome {
    Listed,       ///< every directory that could be read was listed
    Stopped,      ///< a stop was requested; the list holds only part of the files
    NotOpened,    ///< the directory itself could not be opened; the list is unchanged
    Incomplete,   ///< listed, but some directories could not be opened for want of descriptors
    OutOfMemory,  ///< memory ran out and the scan stopped; the list holds only part of the files
};

}  // namespace kobrana
