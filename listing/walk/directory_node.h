#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "listing/walk/directory_search.h"
#include "listing/walk/text_store.h"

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

    // A tree can hold about one directory a file, so the fields are packed into 64 bytes and the
    // rare ones share room with others.
    const DirectoryNode* parent = nullptr;  ///< null for the chosen directory
    // The entry's name in the file system's bytes, ending with a zero byte, and then, when it
    // is not the same, the name as UTF-8 ending with one too; kept by the reading that met the
    // entry.
    const char* names = nullptr;
    union {
        const TextSpan* fileNames = nullptr;  ///< the matching files' names, fileCount of them
        const DirectoryNode* readAs;          ///< with ReadElsewhere, which has no files of its own
    };
    // The subdirectories in the directory's listing order, side by side, so that no list of
    // them is kept apart.
    DirectoryNode* firstSubdirectory = nullptr;
    DirectoryIdentity identity;  ///< set once opened, but for what plainDescent leaves out
    std::uint32_t subdirectoryCount = 0;
    std::uint32_t fileCount = 0;
    std::uint32_t filesBefore = 0;  ///< how many of the parent's files sort before this entry
    std::uint16_t store = 0;        ///< the store of the reading that holds the names
    // A directory entry's record has a 16-bit length on Linux, and a Windows name is at most 255
    // UTF-16 units, so no name met is longer.
    std::uint16_t rawLength = 0;
    std::atomic<State> state = State::Waiting;
    bool throughLink : 1 = false;  ///< the entry is a link
    bool viaLink : 1 = false;      ///< the entry, or one above it, is a link
    bool shownApart : 1 = false;   ///< the shown name follows the raw one rather than being it
    /// Each directory from the chosen one down to this one was opened on the mount of the one
    /// above it, through no link: it is a directory of the chosen tree met for the first time.
    /// Set once opened, apart from the bits above, which others read meanwhile; its identity is
    /// then only known when it has subdirectories.
    bool plainDescent = false;

    /// The entry's name in the file system's bytes, to open it by.
    std::string_view rawName() const { return {names, rawLength}; }
    /// The same as UTF-8, for the paths.
    std::string_view shownName() const {
        return shownApart ? std::string_view(names + rawLength + 1) : rawName();
    }

    std::span<DirectoryNode> subdirectories() const {
        return {firstSubdirectory, subdirectoryCount};
    }
    void setSubdirectories(std::span<DirectoryNode> subdirectories) {
        firstSubdirectory = subdirectories.data();
        subdirectoryCount = static_cast<std::uint32_t>(subdirectories.size());
    }

    /// The node whose files and subdirectories this place lists, once it is read.
    const DirectoryNode& contents() const {
        return state == State::ReadElsewhere ? *readAs : *this;
    }
};
static_assert(sizeof(void*) != 8 || sizeof(DirectoryNode) == 64);

}  // namespace kobrana
