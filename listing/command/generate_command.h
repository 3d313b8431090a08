#pragma once

#include "listing/command/listing_window.h"
#include "listing/walk/scan_outcome.h"

namespace kobrana {

/// The Generate command: clears the three columns, scans the window's chosen directory (flat or
/// with its subdirectories), fills one line per file into each column and writes both counts
/// into the status bar. When no directory has been chosen it clears the columns and asks for one.
/// Returns how the scan ended (NotOpened when no directory was chosen).
ScanOutcome GenerateListing(ListingWindow& window);

}  // namespace kobrana
