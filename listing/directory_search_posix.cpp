#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "directory_search.h"

namespace kobrana {
namespace {

// O_NONBLOCK: should an entry turn into a FIFO between the check and the open, the open fails
// with ENOTDIR instead of waiting for a writer.
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

thread_local bool lastOpenRanOutOfHandles = false;

DIR* StreamOf(void* search) { return static_cast<DIR*>(search); }

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Links and file systems that do not report the type (network and FUSE ones) need a stat;
// whatever cannot be stat'ed, such as a broken link, is a file.
bool LeadsToDirectory(int directory, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
    struct stat status;
    return fstatat(directory, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::optional<OpenDirectory> OpenDirectory::openPath(const std::string& path) {
    return adopt(open(path.c_str(), kOpenFlags));
}

std::optional<OpenDirectory> OpenDirectory::openChild(const std::string& name) const {
    return adopt(openat(dirfd(StreamOf(search_)), name.c_str(), kOpenFlags));
}

std::optional<OpenDirectory> OpenDirectory::openParent() const {
    return adopt(openat(dirfd(StreamOf(search_)), "..", kOpenFlags));
}

bool OpenDirectory::lastOpenRanOutOfHandles() { return kobrana::lastOpenRanOutOfHandles; }

std::optional<OpenDirectory> OpenDirectory::adopt(int handle) {
    kobrana::lastOpenRanOutOfHandles = handle < 0 && (errno == EMFILE || errno == ENFILE);
    if (handle < 0) return std::nullopt;
    struct stat status;
    DIR* stream = fstat(handle, &status) == 0 ? fdopendir(handle) : nullptr;
    if (stream == nullptr) {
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

void OpenDirectory::forEachEntry(EntryCallback callback, void* context) const {
    DIR* stream = StreamOf(search_);
    rewinddir(stream);
    while (const dirent* entry = readdir(stream)) {
        if (IsDotOrDotDot(entry->d_name)) continue;
        callback(context, entry->d_name, LeadsToDirectory(dirfd(stream), *entry));
    }
}

}  // namespace kobrana
