#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/failing_allocation.h"
#include "tests/listing/posix/forked_child.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using testing::FixtureTree;

// A window that lists a tree and keeps the first status panel and the name column's line count.
// Memory that was made to run out is given back once the scan has returned, as it is when the
// scan lets go of what it held.
class StatusWindow : public ListingWindow {
  public:
    explicit StatusWindow(std::string directory) : directory_(std::move(directory)) {}

    std::string selectedDir() const override { return directory_; }
    std::string maskText() const override { return "*.*"; }
    bool includeSubdirectories() const override { return true; }
    bool numberLines() const override { return false; }
    void clearColumn(Column) override { lines_ = 0; }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        if (column == Column::NameColumn) lines_ = lines->lineCount();
    }
    std::size_t countLines(Column) override { return lines_; }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        if (panel == StatusPanel::FileNames) status_ = text;
    }
    void processPendingMessages() override { testing::UnlimitAllocations(); }

    /// What the window showed: the status, then the number of lines.
    std::string shown() const { return status_ + " | " + std::to_string(lines_); }

  private:
    std::string directory_;
    std::string status_;
    std::size_t lines_ = 0;
};

std::string GenerateInChild(const std::string& directory, const std::function<void()>& limit) {
    const testing::ChildOutcome outcome = testing::RunInChild([&] {
        StatusWindow window(directory);
        limit();
        GenerateListing(window);
        testing::UnlimitAllocations();
        return window.shown();
    });
    EXPECT_TRUE(outcome.exitedNormally) << "signal " << outcome.signal;
    return outcome.output;
}

// Enough directories that a run takes far more allocations than the largest limit below.
void BuildManyDirectories(const FixtureTree& tree) {
    tree.touch("0.txt");
    for (int directory = 100; directory < 300; ++directory) {
        tree.touch(std::to_string(directory) + "/f.txt");
        tree.touch(std::to_string(directory) + "/deeper/g.txt");
    }
}

// A run that ran out of memory says so and shows nothing, however early it ran out.
TEST(GenerateStatus, MemoryThatRunsOutIsReportedAndNothingShown) {
    FixtureTree tree;
    BuildManyDirectories(tree);
    const std::string outOfMemory = OutOfMemoryText() + " | 0";
    // From two on: the status text itself takes one allocation, which a real shortage leaves room
    // for once the run has given its memory back; two fail as early as the mask's own parts.
    for (const long allocations : {2L, 3L, 10L, 40L, 100L, 200L}) {
        SCOPED_TRACE(std::to_string(allocations) + " allocations");
        EXPECT_EQ(GenerateInChild(tree.root(), [=] { testing::LimitAllocations(allocations); }),
                  outOfMemory);
    }
}

// A run that could not open every directory for want of descriptors shows what it listed and
// says that it is incomplete, instead of a count that would pass for the whole.
TEST(GenerateStatus, DirectoriesLeftUnopenedAreReportedWithWhatWasListed) {
    FixtureTree tree;
    BuildManyDirectories(tree);
    const std::string shown = GenerateInChild(tree.root(), [&] {
        StatusWindow warmUp(tree.root());
        testing::LeaveDescriptors(1, [&] { GenerateListing(warmUp); });
    });
    EXPECT_EQ(shown, IncompleteText() + " | 1");
}

}  // namespace
}  // namespace kobrana
