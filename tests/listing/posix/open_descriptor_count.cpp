/*
 * Counts the process's open descriptors and lowers its descriptor limit so that a chosen number
 * can still be opened. Both work from one listing of /proc/self/fd, taken afresh on each call.
 */
#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tests/listing/scan_support.h"

namespace kobrana::testing {
namespace {

// The descriptors the process has open, but for the one that lists them; nothing when they
// cannot be listed.
std::optional<std::vector<int>> OpenDescriptors() {
    DIR* stream = opendir("/proc/self/fd");
    if (stream == nullptr) return std::nullopt;
    const int own = dirfd(stream);
    std::vector<int> open;
    while (const dirent* entry = readdir(stream)) {
        if (entry->d_name[0] == '.') continue;
        const int descriptor = std::atoi(entry->d_name);
        if (descriptor != own) open.push_back(descriptor);
    }
    closedir(stream);
    return open;
}

// Walks the numbers up from 0 and stops at the first free one after `spare` others: with 0, 1, 2
// and 5 open and 2 to spare, 3 and 4 are passed and 6 is returned.
std::size_t DescriptorLimitLeaving(std::size_t spare) {
    const std::optional<std::vector<int>> open = OpenDescriptors();
    if (!open) return 0;
    std::size_t limit = 0;
    for (std::size_t free = 0;; ++limit) {
        const bool taken =
            std::find(open->begin(), open->end(), static_cast<int>(limit)) != open->end();
        if (!taken && free++ == spare) return limit;
    }
}

}  // namespace

std::size_t OpenDescriptorCount() {
    const std::optional<std::vector<int>> open = OpenDescriptors();
    return open ? open->size() : 0;
}

std::string LeaveDescriptors(std::size_t spare, const std::function<void()>& warmUp) {
    // Runs before the count, so that descriptors it leaves open are taken as in use, not as spare.
    warmUp();
    const rlim_t allowed = DescriptorLimitLeaving(spare);
    // The hard limit falls too, and an unprivileged process cannot raise it again.
    const rlimit limit{allowed, allowed};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 ? "" : "cannot lower the descriptor limit";
}

}  // namespace kobrana::testing
