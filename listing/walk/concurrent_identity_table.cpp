#include "listing/walk/concurrent_identity_table.h"

namespace kobrana {

// The shard comes from other bits of the hash than a table's slot, so that the identities of one
// shard still spread over all of its slots.
ConcurrentIdentityTable::Shard& ConcurrentIdentityTable::shardOf(
    const DirectoryIdentity& identity) {
    const std::uint64_t mixed = DirectoryIdentityHash()(identity) * 0xff51afd7ed558ccdULL;
    return shards_[mixed >> (64 - kShardBits)];
}

std::pair<const DirectoryNode*, bool> ConcurrentIdentityTable::insert(const DirectoryNode& node) {
    Shard& shard = shardOf(node.identity);
    std::lock_guard lock(shard.mutex);
    return shard.table.insert(node);
}

const DirectoryNode* ConcurrentIdentityTable::find(const DirectoryIdentity& identity) {
    Shard& shard = shardOf(identity);
    std::lock_guard lock(shard.mutex);
    return shard.table.find(identity);
}

}  // namespace kobrana
