#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "scan_support.h"

namespace kobrana::testing {

std::size_t OpenDescriptorCount() {
    DIR* stream = opendir("/proc/self/fd");
    if (stream == nullptr) return 0;
    std::size_t count = 0;
    while (const dirent* entry = readdir(stream)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(stream);
    return count - 1;  // the descriptor of this very listing
}

namespace {

std::size_t DescriptorLimitLeaving(std::size_t spare) {
    std::vector<int> open;
    DIR* stream = opendir("/proc/self/fd");
    if (stream == nullptr) return 0;
    while (const dirent* entry = readdir(stream)) {
        if (entry->d_name[0] != '.') open.push_back(std::atoi(entry->d_name));
    }
    const int own = dirfd(stream);
    closedir(stream);
    std::size_t limit = 0;
    for (std::size_t free = 0;; ++limit) {
        const bool taken =
            std::find(open.begin(), open.end(), static_cast<int>(limit)) != open.end() &&
            static_cast<int>(limit) != own;
        if (!taken && free++ == spare) return limit;
    }
}

}  // namespace

std::string LeaveDescriptors(std::size_t spare, const std::function<void()>& warmUp) {
    warmUp();
    const rlim_t allowed = DescriptorLimitLeaving(spare);
    const rlimit limit{allowed, allowed};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 ? "" : "cannot lower the descriptor limit";
}

}  // namespace kobrana::testing
