#pragma once

#include <cstdint>

namespace kobrana {

/// Whether a tree scan lists a directory on `device`, found in a directory on `parentDevice`, as
/// nothing: it does when the directory lies on a pseudo file system (proc, sysfs and the like)
/// that the scan reaches from another device. The chosen directory's own device is listed as any
/// other, so choosing such a directory lists it. `isOnPseudoFileSystem()` is asked only when the
/// device changes, so the question costs nothing per directory.
template <typename IsOnPseudoFileSystem>
bool ListsAsNothing(std::uint64_t device, std::uint64_t parentDevice, std::uint64_t chosenDevice,
                    IsOnPseudoFileSystem&& isOnPseudoFileSystem) {
    if (device == parentDevice || device == chosenDevice) return false;
    return isOnPseudoFileSystem();
}

}  // namespace kobrana
