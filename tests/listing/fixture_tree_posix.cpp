/*
 * Implements the POSIX half of the fixture: links, FIFOs, sockets, modes, mounts, and the making
 * and removing of very deep trees. Deep work holds an open directory and names its children
 * relative to that descriptor, so the length of the whole path does not matter. nest() goes down
 * this way through MkdirAt, and RemoveTree goes down and comes back up through "..". Mounts need
 * EnterPrivateMounts to have succeeded first in the same process. Failed system calls mostly
 * become exceptions that carry the text of errno.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/listing/fixture_tree.h"

namespace kobrana::testing {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& where) {
    throw std::runtime_error(what + " " + where + ": " + std::strerror(errno));
}

// O_NOFOLLOW makes the open fail if the last component is a link, and O_DIRECTORY if it is no
// directory, so a descent cannot leave the tree through a link.
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Reads the entries of `directory` (other than "." and ".."), each with whether it is a real
// directory rather than a link to one.
std::vector<std::pair<std::string, bool>> ReadEntries(int directory) {
    std::vector<std::pair<std::string, bool>> entries;
    // fdopendir takes over the descriptor it is given and closedir closes it, so the stream gets
    // one of its own and the caller's stays open. Opening "." afresh, unlike dup, also gives a
    // separate read position, so repeated calls start at the first entry.
    const int streamHandle = openat(directory, ".", kDirectoryFlags);
    if (streamHandle < 0) Fail("cannot reopen", "a directory being removed");
    DIR* stream = fdopendir(streamHandle);
    if (stream == nullptr) {
        close(streamHandle);
        Fail("cannot read", "a directory being removed");
    }
    while (const dirent* entry = readdir(stream)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status;
        // The status is asked for because d_type may be unknown on some file systems. An entry
        // whose status cannot be read counts as no directory, and RemoveTree then tries to unlink
        // it.
        const bool isDirectory =
            fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode);
        entries.emplace_back(name, isDirectory);
    }
    closedir(stream);
    return entries;
}

}  // namespace

std::filesystem::path FileSystemPath(const std::string& path) { return path; }

// The last parameter has no use here, as a POSIX link does not record what kind of target it has.
void MakeSymbolicLink(const std::string& target, const std::string& link, bool) {
    if (::symlink(target.c_str(), link.c_str()) != 0) Fail("cannot create link", link);
}

void FixtureTree::fifo(std::string_view relative) const {
    const std::string full = withParents(relative);
    if (mkfifo(full.c_str(), 0666) != 0) Fail("cannot create FIFO", full);
}

void FixtureTree::socket(std::string_view relative) const {
    const std::string full = withParents(relative);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The test is ">=" because the copy below includes the terminating NUL: with a sun_path of 108
    // bytes the longest path that fits has 107.
    if (full.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long");
    std::memcpy(address.sun_path, full.c_str(), full.size() + 1);
    const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0) Fail("cannot create socket", full);
    // bind is what creates the entry in the file system. It stays after the descriptor is closed,
    // so a listing meets a socket that nobody listens on.
    const int bound = bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    close(handle);
    if (bound != 0) Fail("cannot bind socket", full);
}

void FixtureTree::chmod(std::string_view relative, mode_t mode) const {
    const std::string full = path(relative);
    if (::chmod(full.c_str(), mode) != 0) Fail("cannot change mode of", full);
}

// With three levels named "d", fillLevel sees d at depth 1, d/d at 2 and d/d/d at 3. With zero
// levels just `relative` itself is made.
void FixtureTree::nest(std::string_view relative, std::size_t levels,
                       std::string_view directoryName,
                       const std::function<void(int, std::size_t)>& fillLevel) const {
    mkdirs(relative);
    const std::string start = path(relative);
    int current = open(start.c_str(), kDirectoryFlags);
    if (current < 0) Fail("cannot open", start);
    const std::string name(directoryName);
    for (std::size_t depth = 1; depth <= levels; ++depth) {
        MkdirAt(current, name);
        const int child = openat(current, name.c_str(), kDirectoryFlags);
        // The parent is closed as soon as the child has been tried, so the depth does not use up
        // descriptors. The one handed to fillLevel is still needed for the next level: the
        // callback must neither close it nor keep it.
        close(current);
        if (child < 0) Fail("cannot open nested", name);
        current = child;
        fillLevel(current, depth);
    }
    close(current);
}

void FixtureTree::bindMount(const std::string& source, std::string_view relative) const {
    mkdirs(relative);
    const std::string full = path(relative);
    if (mount(source.c_str(), full.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        Fail("cannot mount " + source + " on", full);
    }
}

void FixtureTree::mountMemoryFileSystem(std::string_view relative) const {
    mkdirs(relative);
    const std::string full = path(relative);
    // tmpfs has no device behind it, so the first argument is merely a label in the mount table.
    if (mount("kobrana-test", full.c_str(), "tmpfs", 0, nullptr) != 0) {
        Fail("cannot mount a memory file system on", full);
    }
}

std::string EnterPrivateMounts() {
    // Failure is returned as text instead of thrown, so the caller can decide what a missing
    // privilege means for its test.
    if (unshare(CLONE_NEWNS) != 0) {
        return std::string("no mount namespace of its own: ") + std::strerror(errno);
    }
    // Without this, mounts made here could still propagate to the namespace we came from.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    }
    return {};
}

void TouchAt(int directory, const std::string& name) {
    const int handle =
        openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle < 0) Fail("cannot create file", name);
    close(handle);
}

void MkdirAt(int directory, const std::string& name) {
    if (mkdirat(directory, name.c_str(), 0777) != 0) Fail("cannot create directory", name);
}

// Empties the tree depth first without recursion. For "a/b/f" it enters a, then b, unlinks f,
// steps up and removes b, steps up and removes a, and finally removes the top by its path.
void RemoveTree(const std::string& path) {
    struct stat status;
    // lstat looks at the entry itself, so a link is unlinked below and its target left alone. A
    // path that cannot be looked up counts as already gone.
    if (lstat(path.c_str(), &status) != 0) return;
    if (!S_ISDIR(status.st_mode)) {
        if (unlink(path.c_str()) != 0) Fail("cannot remove", path);
        return;
    }
    ::chmod(path.c_str(), 0700);
    int current = open(path.c_str(), kDirectoryFlags);
    if (current < 0) Fail("cannot open", path);
    // Names of the directories descended into, so that each can be removed on the way back up.
    std::vector<std::string> descent;
    for (;;) {
        std::string subdirectory;
        // One pass unlinks what is not a directory and picks the first subdirectory. Its siblings
        // wait: the directory is read again after the climb back, when the finished subdirectory
        // is no longer in it.
        for (const auto& [name, isDirectory] : ReadEntries(current)) {
            if (!isDirectory) {
                if (unlinkat(current, name.c_str(), 0) != 0) Fail("cannot remove", name);
            } else if (subdirectory.empty()) {
                subdirectory = name;
            }
        }
        if (!subdirectory.empty()) {
            // Must come before the openat, because a directory with mode 000 can be neither opened
            // nor emptied by an ordinary user. The result is not checked; if access is still
            // missing, the openat reports it.
            fchmodat(current, subdirectory.c_str(), 0700, 0);
            const int child = openat(current, subdirectory.c_str(), kDirectoryFlags);
            if (child < 0) Fail("cannot open", subdirectory);
            close(current);
            current = child;
            descent.push_back(subdirectory);
            continue;
        }
        // Nothing left to enter and nowhere to climb to: `current` is the top directory, now
        // empty.
        if (descent.empty()) break;
        // Only real directories were entered, so ".." leads back the way we came.
        const int parent = openat(current, "..", kDirectoryFlags);
        close(current);
        if (parent < 0) Fail("cannot go back up from", descent.back());
        current = parent;
        // A directory is removed by its name in its parent, hence the step up beforehand.
        if (unlinkat(current, descent.back().c_str(), AT_REMOVEDIR) != 0) {
            Fail("cannot remove directory", descent.back());
        }
        descent.pop_back();
    }
    close(current);
    if (rmdir(path.c_str()) != 0) Fail("cannot remove directory", path);
}

}  // namespace kobrana::testing
