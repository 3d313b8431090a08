/*
 * Walks a directory tree with several threads that share one list of waiting directories. Each
 * worker takes a directory, reads its raw entries, counts those that are not directories and puts
 * the subdirectories back on the list. The walk is over when the list is empty and no worker is
 * busy.
 */
#include "bench/floor_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_support.h"

namespace kobrana::bench {
namespace {

// Owns a directory descriptor. Waiting children share it, so it closes once the last of them has
// let go.
struct Handle {
    explicit Handle(int fd) : fd(fd) {}
    ~Handle() { close(fd); }
    const int fd;
};

struct Waiting {
    std::shared_ptr<const Handle> parent;  // null for the root, opened by its path
    std::string name;
};

// getdents64's record: inode and offset (8 bytes each), its length (2), the type (1), the name.
constexpr std::size_t kLengthAt = 16;
constexpr std::size_t kTypeAt = 18;
constexpr std::size_t kNameAt = 19;

class Floor {
  public:
    Floor(const std::string& root, std::size_t threads) {
        waiting_.push_back({nullptr, root});
        // Local on purpose: the jthreads join when the constructor ends, so files() sees the full
        // total.
        std::vector<std::jthread> workers;
        for (std::size_t worker = 0; worker < threads; ++worker) {
            workers.emplace_back([this] { work(); });
        }
    }
    std::size_t files() const { return files_.load(); }

  private:
    void work() {
        std::vector<Waiting> found;
        std::vector<char> buffer(1 << 16);
        std::size_t files = 0;
        for (;;) {
            Waiting next;
            {
                std::unique_lock lock(mutex_);
                // An empty list alone is no end, since a busy worker may still add subdirectories.
                changed_.wait(lock, [this] { return !waiting_.empty() || busy_ == 0; });
                if (waiting_.empty()) break;
                next = std::move(waiting_.back());
                waiting_.pop_back();
                // Counted under the lock that took the directory, so no other worker sees an empty
                // list with nobody busy.
                ++busy_;
            }
            const int fd = openat(next.parent ? next.parent->fd : AT_FDCWD, next.name.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0) Fail("the floor walk cannot open " + next.name);
            const auto self = std::make_shared<const Handle>(fd);
            // The parent is needed only for openat; dropping it now frees its descriptor early.
            next.parent.reset();
            for (;;) {
                const long bytes = syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
                if (bytes <= 0) break;
                for (long at = 0; at < bytes;) {
                    const char* entry = &buffer[at];
                    unsigned short length = 0;
                    std::memcpy(&length, entry + kLengthAt, sizeof length);
                    at += length;
                    const char* name = entry + kNameAt;
                    if (static_cast<unsigned char>(entry[kTypeAt]) != DT_DIR) {
                        ++files;
                    } else if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                        // The name is copied, because the next read overwrites the buffer.
                        found.push_back({self, name});
                    }
                }
            }
            {
                std::lock_guard lock(mutex_);
                // New directories and the lower busy count appear under one lock; otherwise others
                // could leave too early.
                for (Waiting& directory : found) waiting_.push_back(std::move(directory));
                --busy_;
            }
            found.clear();
            // Wakes all, both to share new work and to let waiting workers see the end.
            changed_.notify_all();
        }
        files_ += files;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Waiting> waiting_;
    std::size_t busy_ = 0;
    std::atomic<std::size_t> files_{0};
};

}  // namespace

std::size_t FloorWalk(const std::string& root, std::size_t threads) {
    return Floor(root, threads).files();
}

}  // namespace kobrana::bench
