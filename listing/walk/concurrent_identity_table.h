#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <utility>

#include "listing/walk/directory_node.h"
#include "listing/walk/identity_table.h"

namespace kobrana {

/// An IdentityTable that many threads insert into at once. The identities are spread over
/// shards, each with a lock of its own, so that threads inserting together seldom wait for one
/// another.
class ConcurrentIdentityTable {
  public:
    /// As IdentityTable::insert.
    std::pair<const DirectoryNode*, bool> insert(const DirectoryNode& node);
    /// As IdentityTable::find.
    const DirectoryNode* find(const DirectoryIdentity& identity);

  private:
    static constexpr unsigned kShardBits = 6;

    // On cache lines of its own, so that threads inserting into neighbours never contend.
    struct alignas(64) Shard {
        std::mutex mutex;
        IdentityTable table;
    };
    Shard& shardOf(const DirectoryIdentity& identity);

    std::array<Shard, std::size_t{1} << kShardBits> shards_;
};

}  // namespace kobrana
