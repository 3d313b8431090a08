#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "listing/walk/directory_search.h"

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

// The search handle is the descriptor itself, kept one above its value so that no search is null.
int DescriptorOf(void* search) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(search) - 1);
}
void* SearchOf(int descriptor) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor) + 1);
}

// getdents64's record: inode and offset (8 bytes each), its length (2), the type (1), the name.
struct RawEntry {
    unsigned short length;
    unsigned char type;
    const char* name;
};
constexpr std::size_t kLengthAt = 16;
constexpr std::size_t kTypeAt = 18;
constexpr std::size_t kNameAt = 19;
constexpr std::size_t kEntryBufferBytes = 64 * 1024;

RawEntry RawEntryAt(const char* record) {
    RawEntry entry{};
    std::memcpy(&entry.length, record + kLengthAt, sizeof entry.length);
    entry.type = static_cast<unsigned char>(record[kTypeAt]);
    entry.name = record + kNameAt;
    return entry;
}

// The kernel pads a record to eight bytes after the name's ending zero, so that zero lies in the
// record's last eight bytes: one word finds it, where a search from the name's start would look
// at every byte.
std::size_t NameLength(const char* record, const RawEntry& entry) {
    constexpr std::size_t kWord = 8;
    constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
    if (entry.length < kNameAt + 2 || entry.length % kWord != 0) return std::strlen(entry.name);
    const std::size_t wordAt = entry.length - kWord;
    char bytes[kWord];
    std::memcpy(bytes, record + wordAt, kWord);
    // The bytes of the word before the name (the record's length and type) are not its end.
    for (std::size_t at = wordAt; at < kNameAt; ++at) bytes[at - wordAt] = 1;
    std::uint64_t word;
    std::memcpy(&word, bytes, kWord);
    // The lowest byte flagged is the first zero byte: a borrow only runs up from it.
    const std::uint64_t zeros = (word - kEveryByte) & ~word & (0x80 * kEveryByte);
    if (zeros == 0) return std::strlen(entry.name);
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(zeros)
                                                               : std::countl_zero(zeros);
    return wordAt + static_cast<std::size_t>(bit) / 8 - kNameAt;
}

// Each thread reads every directory into the same buffer, so that no read touches fresh pages,
// and a buffer is never cleared, so that small directories touch only its first pages. The slack
// after its end is cleared, so that a name at its very end is followed by bytes of known worth;
// what follows any other name is masked off by whoever reads it. A read nested in another's
// callback takes a buffer of its own.
using EntryBuffer = std::unique_ptr<char[]>;
thread_local EntryBuffer spareEntryBuffer;

EntryBuffer TakeEntryBuffer() {
    if (EntryBuffer buffer = std::move(spareEntryBuffer)) return buffer;
    EntryBuffer buffer =
        std::make_unique_for_overwrite<char[]>(kEntryBufferBytes + kNameSlackBytes);
    std::fill_n(buffer.get() + kEntryBufferBytes, kNameSlackBytes, '\0');
    return buffer;
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Links and file systems that do not report the type (network and FUSE ones) need a stat;
// whatever cannot be stat'ed, such as a broken link, is a file.
EntryKind KindOf(int directory, const RawEntry& entry) {
    if (entry.type == DT_DIR) return EntryKind::Directory;
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) return EntryKind::File;
    struct stat status;
    bool isLink = entry.type == DT_LNK;
    if (!isLink) {
        if (fstatat(directory, entry.name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return EntryKind::File;
        }
        if (S_ISDIR(status.st_mode)) return EntryKind::Directory;
        isLink = S_ISLNK(status.st_mode);
        if (!isLink) return EntryKind::File;
    }
    if (fstatat(directory, entry.name, &status, 0) != 0 || !S_ISDIR(status.st_mode)) {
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

namespace {

// Whether openat2 is missing, or refused by a filter of system calls: opens then cross mounts
// unseen, and each asks for its identity at once.
std::atomic<bool> withoutOpenat2{false};

}  // namespace

std::optional<OpenDirectory> OpenDirectory::openBelow(const std::string& relativePath) const {
    const int from = DescriptorOf(search_);
    // Most directories lie on the mount of the one they are opened from; opening them so tells
    // as much, and a mount point fails with EXDEV, to be opened as any other.
    if (!withoutOpenat2.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = kOpenFlags;
        how.resolve = RESOLVE_NO_XDEV;
        const auto handle = syscall(SYS_openat2, from, relativePath.c_str(), &how, sizeof how);
        if (handle >= 0) return OpenDirectory(SearchOf(static_cast<int>(handle)), true);
        if (errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG) {
            withoutOpenat2.store(true, std::memory_order_relaxed);
        } else if (errno != EXDEV) {
            lastFailure = FailureOf(errno);
            return std::nullopt;
        }
    }
    return adopt(openat(from, relativePath.c_str(), kOpenFlags));
}

// The descriptor is open, so only a failing file system fails fstat; the directory then keeps
// an identity of zeros, which no directory has.
void OpenDirectory::lookUpIdentity() const {
    struct stat status;
    if (fstat(DescriptorOf(search_), &status) == 0) {
        identity_ = {static_cast<std::uint32_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
    }
    identityKnown_ = true;
}

OpenFailure OpenDirectory::lastOpenFailure() { return lastFailure; }

std::optional<OpenDirectory> OpenDirectory::adopt(int handle) {
    if (handle < 0) {
        lastFailure = FailureOf(errno);
        return std::nullopt;
    }
    struct stat status;
    if (fstat(handle, &status) != 0) {
        lastFailure = FailureOf(errno);
        close(handle);
        return std::nullopt;
    }
    return OpenDirectory(SearchOf(handle), {static_cast<std::uint32_t>(status.st_dev),
                                            static_cast<std::uint64_t>(status.st_ino)});
}

OpenDirectory::OpenDirectory(OpenDirectory&& other) noexcept
    : search_(std::exchange(other.search_, nullptr)),
      identity_(other.identity_),
      identityKnown_(other.identityKnown_),
      staysOnMount_(other.staysOnMount_) {}

OpenDirectory& OpenDirectory::operator=(OpenDirectory&& other) noexcept {
    if (this != &other) {
        if (search_ != nullptr) close(DescriptorOf(search_));
        search_ = std::exchange(other.search_, nullptr);
        identity_ = other.identity_;
        identityKnown_ = other.identityKnown_;
        staysOnMount_ = other.staysOnMount_;
    }
    return *this;
}

OpenDirectory::~OpenDirectory() {
    if (search_ != nullptr) close(DescriptorOf(search_));
}

bool OpenDirectory::isOnPseudoFileSystem() const {
    struct statfs status;
    if (fstatfs(DescriptorOf(search_), &status) != 0) return false;
    // The types are 32-bit magic numbers, whatever the width of f_type.
    const auto type = static_cast<std::uint32_t>(status.f_type);
    return std::find(std::begin(kPseudoFileSystemTypes), std::end(kPseudoFileSystemTypes), type) !=
           std::end(kPseudoFileSystemTypes);
}

void OpenDirectory::forEachEntry(EntryCallback callback, void* context) const {
    const int directory = DescriptorOf(search_);
    EntryBuffer buffer = TakeEntryBuffer();
    const auto readSome = [&] {
        return syscall(SYS_getdents64, directory, buffer.get(), kEntryBufferBytes);
    };
    // A read that ends early leaves the directory at its start again, and one read whole leaves
    // it at its end, where the next read finds nothing and starts over: a fresh descriptor, as
    // nearly every one is, costs no seek.
    long bytes = readSome();
    if (bytes == 0 && lseek(directory, 0, SEEK_SET) == 0) bytes = readSome();
    bool goOn = true;
    while (goOn && bytes > 0) {
        for (long at = 0; goOn && at < bytes;) {
            const char* const record = buffer.get() + at;
            const RawEntry entry = RawEntryAt(record);
            at += entry.length;
            if (IsDotOrDotDot(entry.name)) continue;
            goOn = callback(context, std::string_view(entry.name, NameLength(record, entry)),
                            KindOf(directory, entry));
        }
        if (goOn) bytes = readSome();
    }
    if (bytes != 0) lseek(directory, 0, SEEK_SET);
    spareEntryBuffer = std::move(buffer);
}

}  // namespace kobrana
