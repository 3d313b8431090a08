#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "descriptor_gate.h"
#include "directory_node.h"
#include "directory_search.h"
#include "file_mask.h"
#include "sorted_entries.h"
#include "text_store.h"

namespace kobrana {

/// Reads the directories below a chosen one on a pool of worker threads into a tree of
/// DirectoryNode, each directory (device and inode) once however many entries lead to it. The
/// order of the listing is left to whoever reads the tree afterwards, so that the threads never
/// wait for each other's order.
class TreeReading {
  public:
    /// Starts `threads` workers on `chosen` (kept open by the caller until the reading is
    /// over). With `wholeTree` false only the chosen directory's files are read. `stop` ends
    /// the reading as stop() does.
    TreeReading(const OpenDirectory& chosen, const FileMask& mask, bool wholeTree,
                std::size_t threads, std::stop_token stop);
    /// Stops and joins the workers.
    ~TreeReading();
    TreeReading(const TreeReading&) = delete;
    TreeReading& operator=(const TreeReading&) = delete;

    /// Waits until every directory is read, a stop is requested or `timeout` passes; true when
    /// the reading is over.
    bool waitFor(std::chrono::milliseconds timeout);
    /// Makes the workers end their reads promptly; the tree keeps what was complete.
    void stop();
    /// Joins the workers; only then may the tree be read.
    void join();

    /// Files matching the mask found so far, over all directories read.
    std::size_t filesFound() const { return filesFound_.load(std::memory_order_relaxed); }
    const DirectoryNode& root() const { return root_; }
    /// The stores that hold the nodes' file names, by DirectoryNode::store.
    std::vector<TextStore>& nameStores() { return nameStores_; }

  private:
    struct Worker {
        std::deque<DirectoryNode> nodes;  // the children of the directories it read
        SortedEntries entries;
        std::string names;
    };

    void work(std::size_t worker);
    DirectoryNode* nextWaiting();
    void finishedOne();
    void addWaiting(const std::vector<DirectoryNode::Subdirectory>& subdirectories,
                    std::size_t first);
    std::optional<OpenDirectory> openMakingRoom(const DirectoryNode& node);
    std::optional<OpenDirectory> openByPath(const DirectoryNode& node);
    DirectoryNode* read(std::size_t worker, DirectoryNode& node, const OpenDirectory& directory,
                        std::optional<OpenDirectory>& firstSubdirectory);
    bool claim(DirectoryNode& node);
    bool listsAsNothing(const DirectoryNode& node, const OpenDirectory& directory) const;
    bool stopped() const { return stop_.stop_requested(); }

    const OpenDirectory& chosen_;
    const FileMask& mask_;
    const bool wholeTree_;
    DirectoryNode root_;
    std::vector<Worker> workers_;
    std::vector<TextStore> nameStores_;
    std::atomic<std::size_t> filesFound_{0};
    DescriptorGate gate_;
    std::stop_source stop_;

    std::mutex mutex_;  // guards the fields below
    std::condition_variable changed_;
    std::vector<DirectoryNode*> waiting_;  // taken from the back: depth first
    std::size_t busy_ = 0;
    bool over_ = false;

    std::mutex claimMutex_;
    std::unordered_map<DirectoryIdentity, DirectoryNode*, DirectoryIdentityHash> claimed_;

    std::stop_callback<std::function<void()>> stopWhenAsked_;

    std::vector<std::jthread> threads_;  // last: started once everything else is ready
};

}  // namespace kobrana
