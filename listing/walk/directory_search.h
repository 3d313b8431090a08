#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kobrana {

/// What tells two directories apart, however they were reached (device and inode on POSIX).
/// Device numbers are 32 bits on Linux, as volume serial numbers are on Windows; packed, an
/// identity takes 12 bytes in each node of a scan rather than 16.
#pragma pack(push, 4)
struct DirectoryIdentity {
    std::uint32_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const DirectoryIdentity&) const = default;
};
#pragma pack(pop)

struct DirectoryIdentityHash {
    std::size_t operator()(const DirectoryIdentity& identity) const {
        return std::hash<std::uint64_t>()(identity.inode * 0x9e3779b97f4a7c15ULL ^ identity.device);
    }
};

/// What an entry of a directory is, as far as a scan cares.
enum class EntryKind : std::uint8_t {
    File,             ///< anything that does not lead to a directory, links to files included
    Directory,        ///< a subdirectory
    LinkToDirectory,  ///< a link that leads to a directory
};

/// Why the last failed open on this thread failed.
enum class OpenFailure {
    NoHandlesLeft,  ///< the process had no descriptors left; closing one may let it succeed
    TooManyLinks,   ///< the path passed through more links than one lookup may follow
    Other,          ///< the directory is not there, not a directory or not readable
};

/// How many bytes after each name that OpenDirectory::forEachEntry gives may be read, whatever
/// they hold, so that a name can be looked at a word at a time without a byte loop at its end.
inline constexpr std::size_t kNameSlackBytes = 16;

/// An open directory of the platform's directory search. Directories below it are opened
/// relative to it, so the length of the full path never matters. Closes itself when destroyed.
class OpenDirectory {
  public:
    /// Opens the directory at `path`; nothing when it does not exist or cannot be read.
    static std::optional<OpenDirectory> openPath(const std::string& path);

    OpenDirectory(OpenDirectory&& other) noexcept;
    OpenDirectory& operator=(OpenDirectory&& other) noexcept;
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
    ~OpenDirectory();

    /// Opens the directory `relativePath` below this one: one name as forEachEntry gave it, or
    /// several joined by the separator. Links on the way are followed.
    std::optional<OpenDirectory> openBelow(const std::string& relativePath) const;

    /// Why the last failed open on this thread failed.
    static OpenFailure lastOpenFailure();

    /// What tells it apart from every other directory; asked of the system the first time when
    /// the open did not need to.
    DirectoryIdentity identity() const {
        if (!identityKnown_) lookUpIdentity();
        return identity_;
    }

    /// True when openBelow found it without crossing into another mount, so that it lies on the
    /// file system of the directory it was opened from. False when that is not known.
    bool staysOnMountOpenedFrom() const { return staysOnMount_; }

    /// True when the directory lies on a file system that only shows the state of the system
    /// (proc, sysfs, cgroup and the like) or mounts others when looked into (autofs).
    bool isOnPseudoFileSystem() const;

    /// Calls `onEntry(name, kind)` for every entry but "." and "..", in the file system's order,
    /// until it returns false. `name` is in the file system's own bytes and lasts only for the
    /// call; kNameSlackBytes more bytes after it may be read. A read error ends the entries early.
    template <typename OnEntry>
    void forEachEntry(OnEntry&& onEntry) const;

  private:
    using EntryCallback = bool (*)(void* context, std::string_view name, EntryKind kind);
    void forEachEntry(EntryCallback callback, void* context) const;

    OpenDirectory(void* search, DirectoryIdentity identity)
        : search_(search), identity_(identity) {}
    OpenDirectory(void* search, bool staysOnMount)
        : search_(search), identityKnown_(false), staysOnMount_(staysOnMount) {}
    static std::optional<OpenDirectory> adopt(int handle);
    void lookUpIdentity() const;

    void* search_ = nullptr;  // the platform's search handle
    mutable DirectoryIdentity identity_;
    mutable bool identityKnown_ = true;
    bool staysOnMount_ = false;
};

template <typename OnEntry>
void OpenDirectory::forEachEntry(OnEntry&& onEntry) const {
    forEachEntry(
        [](void* context, std::string_view name, EntryKind kind) -> bool {
            return (*static_cast<std::remove_reference_t<OnEntry>*>(context))(name, kind);
        },
        &onEntry);
}

}  // namespace kobrana
