#include "listing/identity_table.h"

#include <gtest/gtest.h>

#include <deque>

namespace kobrana {
namespace {

// Identities that differ in the inode alone, in the device alone, in both, and a run of inodes
// a multiple of the table's sizes apart, kept across many growths of the table: each look-up
// finds the first node of its identity, and only that.
TEST(IdentityTable, KeepsTheFirstNodeOfEachIdentityAcrossGrowth) {
    struct Row {
        const char* what;
        DirectoryIdentity (*identity)(std::uint64_t number);
    };
    const Row rows[] = {
        {"inodes in a row",
         [](std::uint64_t n) {
             return DirectoryIdentity{7, n};
         }},
        {"devices in a row",
         [](std::uint64_t n) {
             return DirectoryIdentity{n, 7};
         }},
        {"inodes far apart",
         [](std::uint64_t n) {
             return DirectoryIdentity{1, n << 20};
         }},
        {"device and inode together",
         [](std::uint64_t n) {
             return DirectoryIdentity{n, n};
         }},
    };
    constexpr std::uint64_t kIdentities = 20000;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        IdentityTable table;
        std::deque<DirectoryNode> firsts, seconds;
        for (std::uint64_t number = 0; number < kIdentities; ++number) {
            DirectoryNode& first = firsts.emplace_back();
            first.identity = row.identity(number);
            ASSERT_EQ(&table.keepFirst(first), &first) << number;
            // Every so often an identity met before comes again.
            if (number % 7 == 0) {
                DirectoryNode& again = seconds.emplace_back();
                again.identity = row.identity(number / 2);
                ASSERT_EQ(&table.keepFirst(again), &firsts[number / 2]) << number;
            }
        }
        for (std::uint64_t number = 0; number < kIdentities; ++number) {
            DirectoryNode& again = seconds.emplace_back();
            again.identity = row.identity(number);
            ASSERT_EQ(&table.keepFirst(again), &firsts[number]) << number;
        }
    }
}

}  // namespace
}  // namespace kobrana
