/*
 * Checks that the count of available processors follows the process's affinity, first as found and
 * then narrowed to two.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <bit>

#include "listing/walk/processor_count.h"

namespace kobrana {
namespace {

// Keeps the lowest set bit, as ~mask + 1 is the mask negated: 1100 gives 0100, and zero stays
// zero.
DWORD_PTR LowestProcessorOf(DWORD_PTR mask) { return mask & (~mask + 1); }

// A process held to some processors of its group starts no more workers than it may run.
TEST(ProcessorCountWin32, FollowsTheProcessAffinity) {
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask));
    EXPECT_EQ(AvailableProcessors(), static_cast<std::size_t>(std::popcount(processMask)));
    if (std::popcount(processMask) < 2) GTEST_SKIP() << "the process may run on one processor only";
    const DWORD_PTR first = LowestProcessorOf(processMask);
    const DWORD_PTR twoProcessors = first | LowestProcessorOf(processMask & ~first);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), twoProcessors));
    // The count is taken now but checked after the old mask is back, so a failure leaves no
    // narrowed process behind.
    const std::size_t held = AvailableProcessors();
    SetProcessAffinityMask(GetCurrentProcess(), processMask);
    EXPECT_EQ(held, 2u);
}

}  // namespace
}  // namespace kobrana
