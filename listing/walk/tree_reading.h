#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "listing/mask/file_mask.h"
#include "listing/walk/directory_node.h"
#include "listing/walk/directory_search.h"
#include "listing/walk/stable_blocks.h"
#include "listing/walk/text_store.h"

namespace kobrana {

/// Reads the directories below a chosen one on a pool of worker threads into a tree of
/// DirectoryNode. Every directory reached through no link is read as itself; one reached through
/// a link is read once however many links lead to it. The order of the listing is left to
/// whoever reads the tree afterwards, so that the threads never wait for each other's order.
class TreeReading {
  public:
    /// Starts `threads` workers on `chosen`. With `wholeTree` false only the chosen directory's
    /// files are read, by one worker; a large directory is sorted on up to `threads` either way.
    /// `stop` ends the reading as stop() does.
    TreeReading(OpenDirectory chosen, const FileMask& mask, bool wholeTree, std::size_t threads,
                std::stop_token stop);
    /// Stops the workers; one blocked in a read is left to end on its own.
    ~TreeReading();
    TreeReading(const TreeReading&) = delete;
    TreeReading& operator=(const TreeReading&) = delete;

    /// Waits until `node` is read (whatever became of it), a stop is requested or `timeout`
    /// passes; true once it is read. Its fields may be read then, while the workers go on.
    bool waitForNode(const DirectoryNode& node, std::chrono::milliseconds timeout);
    /// Makes the workers end their reads promptly; the tree keeps what was complete.
    void stop();
    /// Waits for the workers to end, and only a moment once stopped: false when one is still
    /// held in a read, and then the name stores may not be taken.
    bool finish();

    /// True when a directory could not be opened for want of descriptors, even after waiting for
    /// others to close theirs: the tree lacks what it holds.
    bool missedDirectories() const;
    /// True when memory ran out: the reading stopped there.
    bool ranOutOfMemory() const;

    const DirectoryNode& root() const;
    /// The stores that hold the nodes' file names, by DirectoryNode::store; only once finished.
    std::vector<TextStore>& nameStores();
    /// The same for the spans that DirectoryNode::fileNames points at.
    std::vector<StableBlocks<TextSpan>>& nameSpans();

  private:
    struct State;

    void leaveUnstarted(std::size_t workers);

    std::shared_ptr<State> state_;  // shared with the workers, which may outlive this object
    std::vector<std::thread> threads_;
};

}  // namespace kobrana
