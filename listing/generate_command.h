#pragma once

#include "listing_window.h"

namespace kobrana {

/// The Generate command: clears the three columns, scans the window's chosen directory (flat or
/// with its subdirectories), fills one line per file into each column and writes both counts
/// into the status bar. Does nothing beyond clearing when no directory has been chosen.
void GenerateListing(ListingWindow& window);

}  // namespace kobrana
