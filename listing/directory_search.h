#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kobrana {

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

    /// Opens the subdirectory `name` (a name as forEachEntry gave it).
    std::optional<OpenDirectory> openChild(const std::string& name) const;
    /// Opens the directory that holds this one, as the file system sees it (links not undone).
    std::optional<OpenDirectory> openParent() const;

    /// True when the last failed open on this thread failed only because the process had no
    /// descriptors left; closing another directory and trying again may then succeed.
    static bool lastOpenRanOutOfHandles();

    DirectoryIdentity identity() const { return identity_; }

    /// Calls `onEntry(name, isDirectory)` for every entry but "." and "..", in the file system's
    /// order. `name` is in the file system's own bytes and lasts only for the call; `isDirectory`
    /// tells whether the entry leads to a directory, links followed. A read error ends the
    /// entries early.
    template <typename OnEntry>
    void forEachEntry(OnEntry&& onEntry) const;

  private:
    using EntryCallback = void (*)(void* context, std::string_view name, bool isDirectory);
    void forEachEntry(EntryCallback callback, void* context) const;

    OpenDirectory(void* search, DirectoryIdentity identity)
        : search_(search), identity_(identity) {}
    static std::optional<OpenDirectory> adopt(int handle);

    void* search_ = nullptr;  // the platform's search handle
    DirectoryIdentity identity_;
};

template <typename OnEntry>
void OpenDirectory::forEachEntry(OnEntry&& onEntry) const {
    forEachEntry(
        [](void* context, std::string_view name, bool isDirectory) {
            (*static_cast<std::remove_reference_t<OnEntry>*>(context))(name, isDirectory);
        },
        &onEntry);
}

}  // namespace kobrana
