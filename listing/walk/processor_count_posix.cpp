/*
 * Counts the processors in the calling thread's affinity mask, or the hardware threads when no
 * mask can be had.
 */
#include <sched.h>

#include <thread>

#include "listing/walk/processor_count.h"

namespace kobrana {

std::size_t AvailableProcessors() {
#ifdef CPU_COUNT
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return static_cast<std::size_t>(CPU_COUNT(&allowed));
    }
#endif
    const unsigned hardware = std::thread::hardware_concurrency();
    // Zero means the library cannot tell.
    return hardware > 0 ? hardware : 1;
}

}  // namespace kobrana
