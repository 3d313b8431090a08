#pragma once

#include <cstddef>
#include <functional>

namespace kobrana {

/// Called once when a scan starts, then at least every 50 ms, never per entry, with the number of
/// files found so far, and at the end of a complete scan with the size of the whole list; lets a
/// window show a running count. Always called on the thread that started the scan.
using ScanProgress = std::function<void(std::size_t filesFound)>;

/// How a scan ended.
enum class ScanOutcome {
    Listed,       ///< every directory that could be read was listed
    Stopped,      ///< a stop was requested; the list holds only part of the files
    NotOpened,    ///< the directory itself could not be opened; the list is unchanged
    Incomplete,   ///< listed, but some directories could not be opened for want of descriptors
    OutOfMemory,  ///< memory ran out and the scan stopped; the list holds only part of the files
};

}  // namespace kobrana
