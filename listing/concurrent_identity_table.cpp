#include "concurrent_identity_table.h"

namespace kobrana {

// The shard comes from other bits of the hash than a table's slot, so that the identities of one
// shard still spread over all of its slots.
std::pair<const DirectoryNode*, bool> ConcurrentIdentityTable::insert(const DirectoryNode& node) {
    const std::uint64_t mixed = DirectoryIdentityHash()(node.identity) * 0xff51afd7ed558ccdULL;
    Shard& shard = shards_[mixed >> (64 - kShardBits)];
    std::lock_guard lock(shard.mutex);
    return shard.table.insert(node);
}

}  // namespace kobrana
