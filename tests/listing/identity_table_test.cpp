#include "listing/walk/identity_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>

namespace kobrana {
namespace {

DirectoryIdentity InodesInARow(std::uint64_t number) { return {7, number}; }
DirectoryIdentity DevicesInARow(std::uint64_t number) {
    return {static_cast<std::uint32_t>(number), 7};
}
DirectoryIdentity InodesFarApart(std::uint64_t number) { return {1, number << 20}; }
DirectoryIdentity BothInARow(std::uint64_t number) {
    return {static_cast<std::uint32_t>(number), number};
}

struct Row {
    const char* what;
    DirectoryIdentity (*identity)(std::uint64_t number);
};
constexpr Row kRows[] = {{"inodes in a row", InodesInARow},
                         {"devices in a row", DevicesInARow},
                         {"inodes far apart", InodesFarApart},
                         {"device and inode together", BothInARow}};

// Nodes that outlive the table, as a reading's do.
class Nodes {
  public:
    const DirectoryNode& of(const DirectoryIdentity& identity) {
        DirectoryNode& node = nodes_.emplace_back();
        node.identity = identity;
        return node;
    }

  private:
    std::deque<DirectoryNode> nodes_;
};

// The first node of each identity stays the one kept, however often the table grows.
TEST(IdentityTable, KeepsTheFirstNodeOfEachIdentityAcrossGrowth) {
    constexpr std::uint64_t kIdentities = 20000;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        Nodes nodes;
        IdentityTable table;
        std::deque<const DirectoryNode*> firsts;
        for (std::uint64_t number = 0; number < kIdentities; ++number) {
            const DirectoryNode& first = nodes.of(row.identity(number));
            const auto [kept, isNew] = table.insert(first);
            ASSERT_TRUE(isNew) << number;
            ASSERT_EQ(kept, &first);
            firsts.push_back(&first);
            // Every so often an identity met before comes again.
            if (number % 7 == 0) {
                const auto [again, isNewAgain] = table.insert(nodes.of(row.identity(number / 2)));
                ASSERT_FALSE(isNewAgain) << number;
                ASSERT_EQ(again, firsts[number / 2]);
            }
        }
        for (std::uint64_t number = 0; number < kIdentities; ++number) {
            ASSERT_EQ(table.insert(nodes.of(row.identity(number))).first, firsts[number]) << number;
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
        Nodes nodes;
        IdentityTable table;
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
                ASSERT_EQ(table.insert(nodes.of(row.identity(number))).second,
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
