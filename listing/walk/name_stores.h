#pragma once

#include <cstddef>
#include <vector>

#include "listing/walk/stable_blocks.h"
#include "listing/walk/text_store.h"

namespace kobrana {

/// The file names a tree reading's workers keep, one store each, and the spans the listing takes
/// them by. The reading and the list it fills share them: the list shows what the workers kept
/// while they keep more, and keeps it after the reading is gone, even while a worker held in a
/// read still writes to its own store.
struct NameStores {
    explicit NameStores(std::size_t workers) : texts(workers), spans(workers) {}

    std::vector<TextStore> texts;
    std::vector<StableBlocks<TextSpan>> spans;  // by store, the spans of its names
};

}  // namespace kobrana
