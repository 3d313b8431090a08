#include "listing/identity_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

namespace kobrana {
namespace {

DirectoryIdentity InodesInARow(std::uint64_t number) { return {7, number}; }
DirectoryIdentity DevicesInARow(std::uint64_t number) { return {number, 7}; }
DirectoryIdentity InodesFarApart(std::uint64_t number) { return {1, number << 20}; }
DirectoryIdentity BothInARow(std::uint64_t number) { return {number, number}; }

struct Row {
    const char* what;
    DirectoryIdentity (*identity)(std::uint64_t number);
};
constexpr Row kRows[] = {{"inodes in a row", InodesInARow},
                         {"devices in a row", DevicesInARow},
                         {"inodes far apart", InodesFarApart},
                         {"device and inode together", BothInARow}};

// An item that carries more than its identity, to tell the first kept apart from a later one.
struct Tagged {
    DirectoryIdentity identity;
    int which = 0;
};
DirectoryIdentity IdentityOfTagged(const Tagged& item) { return item.identity; }

// The first item of each identity stays the one kept, however often the table grows.
TEST(IdentityTable, KeepsTheFirstItemOfEachIdentityAcrossGrowth) {
    constexpr std::uint64_t kIdentities = 20000;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        IdentityTable<Tagged, IdentityOfTagged> table;
        for (std::uint64_t number = 0; number < kIdentities; ++number) {
            const auto [kept, isNew] = table.insert({row.identity(number), 1});
            ASSERT_TRUE(isNew) << number;
            ASSERT_EQ(kept->which, 1);
            // Every so often an identity met before comes again.
            if (number % 7 == 0) {
                const auto [first, isNewAgain] = table.insert({row.identity(number / 2), 2});
                ASSERT_FALSE(isNewAgain) << number;
                ASSERT_EQ(first->which, 1);
                ASSERT_TRUE(first->identity == row.identity(number / 2));
            }
        }
        for (std::uint64_t number = 0; number < kIdentities; ++number) {
            ASSERT_EQ(table.insert({row.identity(number), 2}).first->which, 1) << number;
        }
        EXPECT_FALSE(table.contains(row.identity(kIdentities)));
    }
}

// Identities put in and taken out in a mixed order, as a descent and a set of links use them: the
// table answers as a std::set of the same identities does, for every identity ever used.
TEST(IdentityTable, ErasingKeepsEveryOtherIdentityFindable) {
    constexpr std::uint64_t kRange = 3000;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        IdentitySet table;
        std::set<std::uint64_t> reference;
        std::uint64_t seed = 12345;
        for (int step = 0; step < 60000; ++step) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            const std::uint64_t number = (seed >> 33) % kRange;
            // More put in than taken out, so that the table grows while it is erased from.
            if ((seed >> 20) % 3 == 0) {
                table.erase(row.identity(number));
                reference.erase(number);
            } else {
                ASSERT_EQ(table.insert(row.identity(number)).second,
                          reference.insert(number).second);
            }
            if (step % 997 == 0) {
                for (std::uint64_t probe = 0; probe < kRange; ++probe) {
                    ASSERT_EQ(table.contains(row.identity(probe)), reference.contains(probe))
                        << "step " << step << ", identity " << probe;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kobrana
