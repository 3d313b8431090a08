#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "listing/walk/directory_node.h"
#include "listing/walk/file_list.h"

namespace kobrana {

/// Appends the files of a tree being read to `list` in listing order: depth first in pre-order,
/// each subdirectory's files where its entry sorts. A subdirectory reached through no link is
/// always entered; one reached through a link (its own entry, or one above it, is a link) only
/// at the first place in this order where its directory is reached so, and never where that
/// directory is already on the descent. One reached through no link that comes back onto its
/// descent is left by the reading with nothing in it, and what lists nothing is not entered. The
/// decisions depend on the tree alone, never on which
/// thread read what first. `base` is the chosen directory ending with a separator. A directory
/// not read yet is handed to `awaitRead`, which waits until it is and says whether it was; the
/// names are appended as runs in the reading's stores, which the list shares from number
/// `firstStore` on (see FileList::shareStores). Asks `keepGoing()` every few directories. Stops at
/// the first directory that will not be read to the end, or when `keepGoing()` says no, and then
/// returns false: what was appended is the listing's complete beginning.
bool AppendInListingOrder(const DirectoryNode& root, const std::string& base, FileList& list,
                          std::uint32_t firstStore, const std::function<bool()>& keepGoing,
                          const std::function<bool(const DirectoryNode&)>& awaitRead);

}  // namespace kobrana
