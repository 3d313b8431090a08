#include <dirent.h>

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

}  // namespace kobrana::testing
