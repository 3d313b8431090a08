#include "listing/walk/kept_open_directories.h"

#include <algorithm>
#include <utility>

namespace kobrana {

KeptOpenDirectories::Shard& KeptOpenDirectories::shardOf(const DirectoryNode& node) {
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&node)) * 0x9e3779b97f4a7c15ULL;
    return shards_[mixed >> (64 - kShardBits)];
}

std::vector<KeptOpenDirectories::Kept>::iterator KeptOpenDirectories::Shard::at(
    const DirectoryNode& node) {
    return std::find_if(kept.begin(), kept.end(),
                        [&node](const Kept& entry) { return entry.node == &node; });
}

// The budget is looked at under the shard's lock, so that a directory is never kept once
// releaseAll has emptied its shard; a place is taken before it is used, so that the count of
// directories kept never passes the budget.
void KeptOpenDirectories::keep(const DirectoryNode& node, Shared directory,
                               std::uint32_t subdirectories) {
    Shard& shard = shardOf(node);
    std::lock_guard lock(shard.mutex);
    if (count_.fetch_add(1) >= budget_.load()) {
        count_.fetch_sub(1);
        return;
    }
    shard.kept.push_back({&node, std::move(directory), subdirectories});
}

KeptOpenDirectories::Shared KeptOpenDirectories::find(const DirectoryNode& node) {
    Shard& shard = shardOf(node);
    std::lock_guard lock(shard.mutex);
    const auto kept = shard.at(node);
    return kept == shard.kept.end() ? nullptr : kept->directory;
}

// The copy returned keeps the directory open for this opening.
KeptOpenDirectories::Shared KeptOpenDirectories::openingOneBelow(const DirectoryNode& parent) {
    Shard& shard = shardOf(parent);
    std::lock_guard lock(shard.mutex);
    const auto kept = shard.at(parent);
    if (kept == shard.kept.end()) return nullptr;
    Shared directory = kept->directory;
    if (--kept->subdirectoriesToOpen == 0) {
        *kept = std::move(shard.kept.back());
        shard.kept.pop_back();
        count_.fetch_sub(1);
    }
    return directory;
}

bool KeptOpenDirectories::releaseAll() {
    budget_.store(0);
    bool released = false;
    for (Shard& shard : shards_) {
        std::vector<Kept> closing;
        {
            std::lock_guard lock(shard.mutex);
            closing.swap(shard.kept);
            count_.fetch_sub(closing.size());
        }
        released = released || !closing.empty();
    }
    return released;
}

}  // namespace kobrana
