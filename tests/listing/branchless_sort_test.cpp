#include "listing/walk/branchless_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

namespace kobrana {
namespace {

// Keys like those of a directory: few first bytes, long shared beginnings, low words that alone
// tell some apart, and the largest high word a key may have.
std::vector<WideKey> RandomKeys(std::size_t count, std::mt19937_64& random) {
    std::vector<WideKey> keys;
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint64_t firstByte = std::uint64_t{0x41 + random() % 4} << 56;
        const std::uint64_t high = random() % 3 == 0 ? firstByte : firstByte | (random() >> 8);
        const std::uint64_t low = random() % 5 == 0 ? 0 : random() % 4 == 0 ? ~0ULL : random();
        keys.push_back({random() % 50 == 0 ? ~0ULL - 1 : high, low});
    }
    return keys;
}

// Sizes around the sorting networks' width, the merges' powers of two and the most values ranked
// one by one, a size whose buckets are that small, and a large one.
TEST(BranchlessSort, SortsAsTheStandardSortDoes) {
    std::mt19937_64 random(7);
    for (const std::size_t count :
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100, 129, 5000}) {
        SCOPED_TRACE(count);
        std::vector<WideKey> keys = RandomKeys(count, random);
        std::vector<WideKey> expected = keys;
        std::sort(expected.begin(), expected.end(), [](const WideKey& a, const WideKey& b) {
            return std::tie(a.high, a.low) < std::tie(b.high, b.low);
        });
        std::vector<WideKey> spare(count);
        SortWithoutBranches(keys, spare);
        EXPECT_TRUE(std::equal(
            keys.begin(), keys.end(), expected.begin(), expected.end(),
            [](const WideKey& a, const WideKey& b) { return a.high == b.high && a.low == b.low; }));
    }
}

}  // namespace
}  // namespace kobrana
