/*
 * Exercises a store that shares open directories, looked up by their DirectoryNode, until a stated
 * number of subdirectories has been opened below each. The tests hand it a directory together with
 * that number, draw it down through openingOneBelow, and look with find at what is still held.
 * Lifetimes are observed from outside, through weak pointers or a use count, so the tests see the
 * closing itself and not only an empty lookup.
 */
#include "listing/walk/kept_open_directories.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "tests/listing/fixture_tree.h"

namespace kobrana {
namespace {

class KeptOpenDirectoriesTest : public ::testing::Test {
  protected:
    KeptOpenDirectories::Shared open() {
        std::optional<OpenDirectory> directory = OpenDirectory::openPath(tree_.root());
        EXPECT_TRUE(directory.has_value());
        return std::make_shared<const OpenDirectory>(std::move(*directory));
    }
    // The deque never moves its nodes, so a reference taken early stays good while later nodes are
    // added.
    const DirectoryNode& node() { return nodes_.emplace_back(); }

  private:
    testing::FixtureTree tree_;
    std::deque<DirectoryNode> nodes_;
};

// A directory is given to each of its subdirectories while it is kept, and closed after the last.
TEST_F(KeptOpenDirectoriesTest, ClosesADirectoryOnceItsLastSubdirectoryIsOpened) {
    KeptOpenDirectories kept(4);
    const DirectoryNode& parent = node();
    KeptOpenDirectories::Shared directory = open();
    const std::weak_ptr<const OpenDirectory> watched = directory;
    // Moved in, so that the test holds no owning pointer and `watched` can expire.
    kept.keep(parent, std::move(directory), 3);
    for (int subdirectory = 0; subdirectory < 3; ++subdirectory) {
        EXPECT_EQ(kept.find(parent).get(), watched.lock().get());
        // The third call uses up the count of 3 yet still returns the directory; that temporary is
        // then its last owner and closes it when the statement ends.
        EXPECT_EQ(kept.openingOneBelow(parent).get(), watched.lock().get());
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(kept.find(parent), nullptr);
    EXPECT_EQ(kept.openingOneBelow(parent), nullptr);
}

// Beyond the budget nothing is kept, and a place freed is taken again.
TEST_F(KeptOpenDirectoriesTest, KeepsNoMoreThanTheBudget) {
    KeptOpenDirectories kept(2);
    const DirectoryNode& first = node();
    const DirectoryNode& second = node();
    const DirectoryNode& third = node();
    kept.keep(first, open(), 1);
    kept.keep(second, open(), 1);
    kept.keep(third, open(), 1);
    EXPECT_NE(kept.find(first), nullptr);
    EXPECT_NE(kept.find(second), nullptr);
    EXPECT_EQ(kept.find(third), nullptr);
    // The count was 1, so this one opening ends the keeping of `first` and frees the place that
    // `third` takes next.
    EXPECT_NE(kept.openingOneBelow(first), nullptr);
    kept.keep(third, open(), 1);
    EXPECT_NE(kept.find(third), nullptr);
}

// Once released for want of descriptors, every directory is closed and none is kept again.
TEST_F(KeptOpenDirectoriesTest, ReleasingClosesAllAndKeepsNoneAfter) {
    KeptOpenDirectories kept(4);
    std::vector<std::weak_ptr<const OpenDirectory>> watched;
    for (int index = 0; index < 3; ++index) {
        KeptOpenDirectories::Shared directory = open();
        watched.push_back(directory);
        // None of the counts of 2 is drawn down, so only releaseAll can close these.
        kept.keep(node(), std::move(directory), 2);
    }
    EXPECT_TRUE(kept.releaseAll());
    for (const auto& directory : watched) EXPECT_TRUE(directory.expired());
    const DirectoryNode& later = node();
    kept.keep(later, open(), 1);
    EXPECT_EQ(kept.find(later), nullptr);
    EXPECT_FALSE(kept.releaseAll());
}

// Workers keeping and opening at once leave nothing kept, and the whole budget free again.
TEST_F(KeptOpenDirectoriesTest, ConcurrentUseLeavesTheBudgetWhole) {
    constexpr std::size_t kThreads = 8;
    constexpr std::size_t kRounds = 300;
    constexpr std::size_t kBudget = 4;
    KeptOpenDirectories kept(kBudget);
    const KeptOpenDirectories::Shared directory = open();
    std::vector<std::deque<DirectoryNode>> nodes(kThreads);
    {
        // Leaving this block joins the threads, so the checks below see their finished work.
        std::vector<std::jthread> threads;
        for (std::size_t thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                for (std::size_t round = 0; round < kRounds; ++round) {
                    const DirectoryNode& parent = nodes[thread].emplace_back();
                    kept.keep(parent, directory, 2);
                    // Eight threads compete for four places, so a keep may be refused. Once found,
                    // a parent is used by this thread alone, and the two openings match its count
                    // of 2.
                    if (kept.find(parent) == nullptr) continue;
                    kept.openingOneBelow(parent);
                    kept.openingOneBelow(parent);
                }
            });
        }
    }
    EXPECT_EQ(directory.use_count(), 1);
    std::vector<const DirectoryNode*> fresh;
    for (std::size_t index = 0; index < kBudget; ++index) {
        fresh.push_back(&node());
        kept.keep(*fresh.back(), directory, 1);
    }
    // A place lost by the threads would leave one of these four out.
    for (const DirectoryNode* parent : fresh) EXPECT_NE(kept.find(*parent), nullptr);
}

}  // namespace
}  // namespace kobrana
