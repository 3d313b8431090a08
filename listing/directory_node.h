#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "directory_search.h"
#include "text_store.h"

namespace kobrana {

/// One place where a tree scan met a directory entry, and, once a worker has read the directory,
/// what it holds. The nodes of a scan form a tree; its order is the listing order. A worker
/// fills a node before it sets its state, so a node whose state is no longer Waiting may be read
/// while the workers go on.
struct DirectoryNode {
    enum class State : std::uint8_t {
        Waiting,        ///< not read yet
        Read,           ///< files and subdirectories below are complete
        ReadElsewhere,  ///< the same directory was read at `readAs`
        Unreadable,     ///< could not be opened: contributes nothing
        Unopened,       ///< no descriptor was left to open it: contributes nothing, and is missed
        Abandoned,      ///< the scan was stopped while reading it
    };

    /// A subdirectory entry in the directory's listing order.
    struct Subdirectory {
        std::uint32_t filesBefore;  ///< how many of the directory's files sort before it
        DirectoryNode* node;
    };

    const DirectoryNode* parent = nullptr;  ///< null for the chosen directory
    std::string rawName;                    ///< the entry's name in the file system's bytes
    std::string shownName;                  ///< the same as UTF-8, for the paths
    bool throughLink = false;               ///< the entry is a link
    bool viaLink = false;                   ///< the entry, or one above it, is a link

    std::atomic<State> state = State::Waiting;
    DirectoryIdentity identity;             ///< set once opened
    const DirectoryNode* readAs = nullptr;  ///< with ReadElsewhere
    std::uint32_t store = 0;                ///< the store of the reading that holds the names
    const TextSpan* fileNames = nullptr;    ///< the matching files' names, fileCount of them
    std::uint32_t fileCount = 0;
    // The reading's own, under its lock: how many subdirectories waiting for a worker are still
    // to be opened.
    mutable std::uint32_t subdirectoriesToOpen = 0;
    std::span<const Subdirectory> subdirectories;

    /// The node whose files and subdirectories this place lists.
    const DirectoryNode& contents() const { return readAs != nullptr ? *readAs : *this; }
};

}  // namespace kobrana
