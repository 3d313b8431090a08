#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana {

/// One entry of a directory as the platform's search yields it: its name in the file system's
/// own bytes and whether it leads to a directory (links are followed to find out).
struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

/// What tells two directories apart, however they were reached (device and inode on POSIX).
struct DirectoryIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const DirectoryIdentity&) const = default;
};

/// An open directory of the platform's directory search. Children are opened relative to their
/// parent, so the length of the full path never matters. Closes itself when destroyed.
class OpenDirectory {
  public:
    /// Opens the directory at `path`; nothing when it does not exist or cannot be read.
    static std::optional<OpenDirectory> openPath(const std::string& path);

    OpenDirectory(OpenDirectory&& other) noexcept;
    OpenDirectory& operator=(OpenDirectory&& other) noexcept;
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
    ~OpenDirectory();

    /// Opens the subdirectory `name` (a name as read by readEntries).
    std::optional<OpenDirectory> openChild(const std::string& name) const;
    /// Opens the directory that holds this one, as the file system sees it (links not undone).
    std::optional<OpenDirectory> openParent() const;

    /// True when the last failed open on this thread failed only because the process had no
    /// descriptors left; closing another directory and trying again may then succeed.
    static bool lastOpenRanOutOfHandles();

    DirectoryIdentity identity() const { return identity_; }

    /// Appends every entry but "." and "..", in the file system's order. Calls `onBatch` with the
    /// number of entries read so far now and then, so a caller can keep a window alive.
    template <typename OnBatch>
    void readEntries(std::vector<DirectoryEntry>& entries, OnBatch&& onBatch) const;
    void readEntries(std::vector<DirectoryEntry>& entries) const;

  private:
    using BatchCallback = void (*)(void* context, std::size_t entriesRead);
    void readEntries(std::vector<DirectoryEntry>& entries, BatchCallback callback,
                     void* context) const;

    OpenDirectory(void* search, DirectoryIdentity identity)
        : search_(search), identity_(identity) {}
    static std::optional<OpenDirectory> adopt(int handle);

    void* search_ = nullptr;  // the platform's search handle
    DirectoryIdentity identity_;
};

template <typename OnBatch>
void OpenDirectory::readEntries(std::vector<DirectoryEntry>& entries, OnBatch&& onBatch) const {
    readEntries(
        entries,
        [](void* context, std::size_t entriesRead) {
            (*static_cast<std::remove_reference_t<OnBatch>*>(context))(entriesRead);
        },
        &onBatch);
}

}  // namespace kobrana
