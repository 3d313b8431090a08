#pragma once

#include <cstddef>
#include <string>

namespace kobrana::bench {

/// The floor of any scan: opens every directory below `root` on `threads` threads, each from
/// its parent, reads it to the end with getdents64 and closes it, with no stat, no sort and no
/// list. Returns the entries that are not directories, to check it against the listing.
std::size_t FloorWalk(const std::string& root, std::size_t threads);

}  // namespace kobrana::bench
