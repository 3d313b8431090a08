#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <bit>
#include <vector>

#include "listing/walk/processor_count.h"

namespace kobrana {
namespace {

// The processor groups the process may run in; empty when the system does not say.
std::vector<USHORT> ProcessGroups() {
    USHORT count = 0;
    GetProcessGroupAffinity(GetCurrentProcess(), &count, nullptr);
    std::vector<USHORT> groups(count);
    if (count == 0 || !GetProcessGroupAffinity(GetCurrentProcess(), &count, groups.data())) {
        return {};
    }
    groups.resize(count);
    return groups;
}

}  // namespace

// A process spread over several processor groups (the default from Windows 11 on) may use every
// active processor of each; one in a single group is held to its affinity mask there. Wine has
// no GetProcessGroupAffinity, but keeps the mask.
std::size_t AvailableProcessors() {
    const std::vector<USHORT> groups = ProcessGroups();
    std::size_t processors = 0;
    if (groups.size() > 1) {
        for (const USHORT group : groups) processors += GetActiveProcessorCount(group);
    } else {
        DWORD_PTR processMask = 0;
        DWORD_PTR systemMask = 0;
        if (GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask)) {
            processors = static_cast<std::size_t>(std::popcount(processMask));
        }
    }
    if (processors == 0) processors = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return processors > 0 ? processors : 1;
}

}  // namespace kobrana
