#include "listing/walk/concurrent_identity_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <thread>
#include <vector>

namespace kobrana {
namespace {

constexpr std::size_t kThreads = 8;
constexpr std::uint64_t kIdentities = 5000;

// Half the threads go up the identities, half down, so that they meet in the middle.
std::uint64_t IdentityAt(std::size_t thread, std::uint64_t step) {
    return thread % 2 == 0 ? step : kIdentities - 1 - step;
}

// Threads that claim the same identities at once: every identity has one first claimant, the
// node that claimant put in, and every thread is told the same one, by an insert or a look-up.
TEST(ConcurrentIdentityTable, EveryIdentityHasOneFirstClaimantForAllThreads) {
    ConcurrentIdentityTable table;
    std::vector<std::deque<DirectoryNode>> nodes(kThreads);
    std::vector<std::vector<const DirectoryNode*>> claimants(
        kThreads, std::vector<const DirectoryNode*>(kIdentities));
    std::vector<std::vector<const DirectoryNode*>> firsts(
        kThreads, std::vector<const DirectoryNode*>(kIdentities));
    {
        std::vector<std::jthread> threads;
        for (std::size_t thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                for (std::uint64_t step = 0; step < kIdentities; ++step) {
                    const std::uint64_t number = IdentityAt(thread, step);
                    DirectoryNode& node = nodes[thread].emplace_back();
                    node.identity = {static_cast<std::uint32_t>(number % 3), number};
                    const auto [claimant, isFirst] = table.insert(node);
                    claimants[thread][number] = claimant;
                    // A look-up among the other threads' inserts finds the claimant at once.
                    if (table.find(node.identity) != claimant) claimants[thread][number] = nullptr;
                    if (isFirst) firsts[thread][number] = &node;
                }
            });
        }
    }
    for (std::uint64_t number = 0; number < kIdentities; ++number) {
        std::size_t firstCount = 0;
        for (std::size_t thread = 0; thread < kThreads; ++thread) {
            ASSERT_EQ(claimants[thread][number], claimants[0][number]) << number;
            if (firsts[thread][number] == nullptr) continue;
            ++firstCount;
            EXPECT_EQ(firsts[thread][number], claimants[0][number]) << number;
        }
        EXPECT_EQ(firstCount, 1u) << number;
        EXPECT_EQ(table.find({static_cast<std::uint32_t>(number % 3), number}),
                  claimants[0][number])
            << number;
    }
    EXPECT_EQ(table.find({0, kIdentities * 3}), nullptr);
}

}  // namespace
}  // namespace kobrana
