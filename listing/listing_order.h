#pragma once

#include <functional>
#include <string>
#include <vector>

#include "directory_node.h"
#include "file_list.h"
#include "text_store.h"

namespace kobrana {

/// Appends the files of a read tree to `list` in listing order: depth first in pre-order, each
/// subdirectory's files where its entry sorts. A subdirectory reached through no link is always
/// entered; one reached through a link (its own entry, or one above it, is a link) only at the
/// first place in this order where its directory is reached so; a directory already on the
/// descent is never entered again. The decisions depend on the tree alone, never on which thread
/// read what first. `base` is the chosen directory ending with a separator; `nameStores` are
/// handed over to the list. Asks `keepGoing()` after each directory. Stops at the first
/// directory that was not read to the end, or when `keepGoing()` says no, and then returns
/// false: what was appended is the listing's complete beginning.
bool AppendInListingOrder(const DirectoryNode& root, const std::string& base,
                          std::vector<TextStore>& nameStores, FileList& list,
                          const std::function<bool()>& keepGoing);

}  // namespace kobrana
