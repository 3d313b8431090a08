#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "directory_search.h"

namespace kobrana {
namespace {

// O_NONBLOCK: should an entry turn into a FIFO between the check and the open, the open fails
// with ENOTDIR instead of waiting for a writer.
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The statfs types of the file systems that show the state of the system rather than files
// (several hold links back to "/" or millions of entries), and autofs, which mounts network
// shares when looked into.
constexpr std::uint32_t kPseudoFileSystemTypes[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x1cd1,      // devpts
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0xcafe4a11,  // bpf
    0x6165676c,  // pstore
    0x62656570,  // configfs
    0x65735543,  // fusectl
    0x19800202,  // mqueue
    0x42494e4d,  // binfmt_misc
    0xde5e81e4,  // efivarfs
    0x0187,      // autofs
};

thread_local OpenFailure lastFailure = OpenFailure::Other;

DIR* StreamOf(void* search) { return static_cast<DIR*>(search); }

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Links and file systems that do not report the type (network and FUSE ones) need a stat;
// whatever cannot be stat'ed, such as a broken link, is a file.
EntryKind KindOf(int directory, const dirent& entry) {
    if (entry.d_type == DT_DIR) return EntryKind::Directory;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return EntryKind::File;
    struct stat status;
    bool isLink = entry.d_type == DT_LNK;
    if (!isLink) {
        if (fstatat(directory, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return EntryKind::File;
        }
        if (S_ISDIR(status.st_mode)) return EntryKind::Directory;
        isLink = S_ISLNK(status.st_mode);
        if (!isLink) return EntryKind::File;
    }
    if (fstatat(directory, entry.d_name, &status, 0) != 0 || !S_ISDIR(status.st_mode)) {
        return EntryKind::File;
    }
    return EntryKind::LinkToDirectory;
}

OpenFailure FailureOf(int error) {
    if (error == EMFILE || error == ENFILE) return OpenFailure::NoHandlesLeft;
    if (error == ELOOP) return OpenFailure::TooManyLinks;
    return OpenFailure::Other;
}

}  // namespace

std::optional<OpenDirectory> OpenDirectory::openPath(const std::string& path) {
    return adopt(open(path.c_str(), kOpenFlags));
}

std::optional<OpenDirectory> OpenDirectory::openBelow(const std::string& relativePath) const {
    return adopt(openat(dirfd(StreamOf(search_)), relativePath.c_str(), kOpenFlags));
}

OpenFailure OpenDirectory::lastOpenFailure() { return lastFailure; }

std::optional<OpenDirectory> OpenDirectory::adopt(int handle) {
    if (handle < 0) {
        lastFailure = FailureOf(errno);
        return std::nullopt;
    }
    struct stat status;
    DIR* stream = fstat(handle, &status) == 0 ? fdopendir(handle) : nullptr;
    if (stream == nullptr) {
        lastFailure = FailureOf(errno);
        close(handle);
        return std::nullopt;
    }
    return OpenDirectory(stream, {static_cast<std::uint64_t>(status.st_dev),
                                  static_cast<std::uint64_t>(status.st_ino)});
}

OpenDirectory::OpenDirectory(OpenDirectory&& other) noexcept
    : search_(std::exchange(other.search_, nullptr)), identity_(other.identity_) {}

OpenDirectory& OpenDirectory::operator=(OpenDirectory&& other) noexcept {
    if (this != &other) {
        if (search_ != nullptr) closedir(StreamOf(search_));
        search_ = std::exchange(other.search_, nullptr);
        identity_ = other.identity_;
    }
    return *this;
}

OpenDirectory::~OpenDirectory() {
    if (search_ != nullptr) closedir(StreamOf(search_));
}

bool OpenDirectory::isOnPseudoFileSystem() const {
    struct statfs status;
    if (fstatfs(dirfd(StreamOf(search_)), &status) != 0) return false;
    // The types are 32-bit magic numbers, whatever the width of f_type.
    const auto type = static_cast<std::uint32_t>(status.f_type);
    return std::find(std::begin(kPseudoFileSystemTypes), std::end(kPseudoFileSystemTypes), type) !=
           std::end(kPseudoFileSystemTypes);
}

void OpenDirectory::forEachEntry(EntryCallback callback, void* context) const {
    DIR* stream = StreamOf(search_);
    rewinddir(stream);
    while (const dirent* entry = readdir(stream)) {
        if (IsDotOrDotDot(entry->d_name)) continue;
        if (!callback(context, entry->d_name, KindOf(dirfd(stream), *entry))) return;
    }
}

}  // namespace kobrana
