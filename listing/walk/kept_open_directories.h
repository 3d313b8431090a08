#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "listing/walk/directory_node.h"
#include "listing/walk/directory_search.h"

namespace kobrana {

/// Directories kept open, up to a budget, for their subdirectories that wait to be opened from
/// them, shared by the workers of a reading. They are spread over shards with a lock of their
/// own, so that workers opening directories at once seldom wait for one another; none is ever
/// closed under a lock.
class KeptOpenDirectories {
  public:
    using Shared = std::shared_ptr<const OpenDirectory>;

    explicit KeptOpenDirectories(std::size_t budget) : budget_(budget) {}

    /// Keeps `directory` open for `subdirectories` of `node` still to be opened, unless as many
    /// as the budget allows are kept already.
    void keep(const DirectoryNode& node, Shared directory, std::uint32_t subdirectories);
    /// The directory kept open for `node`, or null.
    Shared find(const DirectoryNode& node);
    /// The same for the parent of a subdirectory about to be opened from it; the parent stops
    /// being kept once the last of its subdirectories is.
    Shared openingOneBelow(const DirectoryNode& parent);
    /// Closes every directory kept, and keeps none from then on; false when none was kept.
    bool releaseAll();

  private:
    static constexpr unsigned kShardBits = 4;

    struct Kept {
        const DirectoryNode* node;
        Shared directory;
        std::uint32_t subdirectoriesToOpen;
    };
    // On cache lines of its own, so that workers using neighbours never contend. Each holds a
    // few directories at most, so a look through them all is the quickest search.
    struct alignas(64) Shard {
        std::mutex mutex;
        std::vector<Kept> kept;

        std::vector<Kept>::iterator at(const DirectoryNode& node);
    };

    Shard& shardOf(const DirectoryNode& node);

    std::atomic<std::size_t> budget_;
    std::atomic<std::size_t> count_{0};
    std::array<Shard, std::size_t{1} << kShardBits> shards_;
};

}  // namespace kobrana
