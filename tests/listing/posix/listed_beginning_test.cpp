// The listing's beginning as a run shows it while it goes on: over a FUSE tree whose directories
// are slow to read, so that the run lasts long enough to grow, to be stopped and to wait.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"
#include "listing/walk/directory_walk.h"
#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/fuse_tree.h"
#include "tests/listing/scan_support.h"

namespace kobrana {
namespace {

using Clock = std::chrono::steady_clock;
using testing::FixtureTree;
using testing::FuseTree;

constexpr Column kColumns[] = {Column::NameColumn, Column::PathColumn, Column::MapColumn};

std::vector<std::string> AllLines(const LineSource& lines) {
    std::vector<std::string> all;
    for (std::size_t index = 0; index < lines.lineCount(); ++index) {
        lines.appendLine(index, all.emplace_back());
    }
    return all;
}

// A window that keeps every beginning it is shown, read at once as a window would paint it.
class BeginningWindow : public ListingWindow {
  public:
    struct Beginning {
        std::size_t count;
        std::array<std::vector<std::string>, 3> columns;
    };
    struct AwaitedReport {
        std::string directory;
        Clock::time_point at;
    };

    std::string directory;
    bool numbered = false;
    bool relative = false;
    std::stop_source stop;
    /// Called after each beginning is kept.
    std::function<void(const Beginning&)> onBeginning;

    std::array<std::vector<std::string>, 3> columns;
    std::array<std::string, 2> status;
    std::vector<Beginning> beginnings;
    std::vector<std::size_t> progress;
    std::vector<AwaitedReport> awaited;

    std::string selectedDir() const override { return directory; }
    std::string maskText() const override { return "*.*"; }
    bool includeSubdirectories() const override { return true; }
    bool numberLines() const override { return numbered; }
    bool relativePaths() const override { return relative; }
    void clearColumn(Column column) override { columns[Index(column)].clear(); }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        // The final lines take the place of the beginning.
        columns[Index(column)] = AllLines(*lines);
    }
    std::size_t countLines(Column column) override { return columns[Index(column)].size(); }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        status[static_cast<std::size_t>(panel)] = std::string(text);
    }
    void processPendingMessages() override {}
    std::stop_token stopToken() const override { return stop.get_token(); }

    void showListedBeginning(Column column, std::shared_ptr<const LineSource> lines) override {
        if (column == Column::NameColumn) beginnings.push_back({lines->lineCount(), {}});
        beginnings.back().columns[Index(column)] = AllLines(*lines);
        if (column == Column::MapColumn && onBeginning) onBeginning(beginnings.back());
    }
    void showScanProgress(std::size_t filesFound) override { progress.push_back(filesFound); }
    void showAwaitedDirectory(std::string_view awaitedDirectory) override {
        awaited.push_back({std::string(awaitedDirectory), Clock::now()});
    }

  private:
    static std::size_t Index(Column column) { return static_cast<std::size_t>(column); }
};

// Directories d0 to d{count - 1} of `files` files each, the read of dN taking N + 1 times
// `seconds`: read side by side, they are done one after the other all the same.
std::vector<std::string> SlowDirectories(int count, int files, double seconds) {
    std::vector<std::string> entries;
    for (int directory = 0; directory < count; ++directory) {
        const std::string path = "/d" + std::to_string(directory);
        entries.push_back("dir:" + path + ":" + std::to_string(100 + directory));
        entries.push_back("slow:" + path + ":" + std::to_string(seconds * (directory + 1)));
        for (int file = 0; file < files; ++file) {
            entries.push_back("file:" + path + "/f" + std::to_string(file) + ".txt");
        }
    }
    return entries;
}

// Every beginning shown is longer than the one before and is, line for line in each column, the
// beginning of the final listing, however the lines are formatted.
TEST(ListedBeginning, GrowsAndIsAlwaysTheFinalListingsBeginning) {
    FixtureTree tree;
    const FuseTree fuse(tree.root(), SlowDirectories(8, 5, 0.1));
    if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
    for (const bool numbered : {false, true}) {
        for (const bool relative : {false, true}) {
            SCOPED_TRACE(std::string(numbered ? "numbered" : "plain") +
                         (relative ? ", relative" : ", full"));
            BeginningWindow window;
            window.directory = fuse.root();
            window.numbered = numbered;
            window.relative = relative;
            GenerateListing(window);
            ASSERT_EQ(window.columns[0].size(), 40u);
            EXPECT_EQ(window.status[0], FileNameCountText(40));
            ASSERT_GE(window.beginnings.size(), 2u) << "the beginning never grew during the run";
            std::size_t before = 0;
            for (const BeginningWindow::Beginning& beginning : window.beginnings) {
                EXPECT_GT(beginning.count, before);
                before = beginning.count;
                for (std::size_t column = 0; column < 3; ++column) {
                    const std::vector<std::string>& final = window.columns[column];
                    ASSERT_LE(beginning.count, final.size());
                    EXPECT_EQ(
                        beginning.columns[column],
                        std::vector<std::string>(final.begin(), final.begin() + beginning.count))
                        << "column " << column << " at " << beginning.count;
                }
            }
            // The running count is the beginning's length and never goes down.
            for (std::size_t at = 1; at < window.progress.size(); ++at) {
                EXPECT_LE(window.progress[at - 1], window.progress[at]);
            }
            EXPECT_EQ(window.progress.back(), 40u);
        }
    }
}

// The beginning is read while the workers store more names, here enough to fill several blocks of
// each worker's store: the paths read then are the final ones (and ThreadSanitizer finds no race).
TEST(ListedBeginning, IsReadWhileTheWorkersStoreMore) {
    FixtureTree tree;
    const std::string longName(240, 'n');
    for (int directory = 0; directory < 24; ++directory) {
        const std::string path = "d" + std::to_string(directory);
        tree.mkdirs(path);
        for (int file = 0; file < 1000; ++file) {
            tree.touch(path + "/" + longName + std::to_string(file));
        }
    }
    FileList list;
    std::vector<std::string> readDuringTheRun;
    const ScanProgress progress = [&](std::size_t filesFound) {
        list.forEachPath(readDuringTheRun.size(), filesFound,
                         [&](std::string_view path) { readDuringTheRun.emplace_back(path); });
    };
    ASSERT_EQ(
        WalkDirectory(tree.root(), list, FileMask("*"), WalkDepth::WholeTree, progress, {}, 2),
        ScanOutcome::Listed);
    ASSERT_EQ(list.size(), 24000u);
    EXPECT_EQ(readDuringTheRun, testing::Paths(list));
}

// A stop keeps exactly the beginning listed until then, and says how many lines it holds.
TEST(ListedBeginning, AStopKeepsTheExactBeginning) {
    FixtureTree tree;
    const FuseTree fuse(tree.root(), SlowDirectories(12, 5, 0.1));
    if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
    BeginningWindow complete;
    complete.directory = fuse.root();
    GenerateListing(complete);
    ASSERT_EQ(complete.columns[1].size(), 60u);

    BeginningWindow stopped;
    stopped.directory = fuse.root();
    stopped.onBeginning = [&](const BeginningWindow::Beginning& beginning) {
        if (beginning.count >= 10) stopped.stop.request_stop();
    };
    GenerateListing(stopped);
    const std::size_t kept = stopped.columns[1].size();
    EXPECT_GE(kept, 10u);
    EXPECT_LT(kept, 60u) << "the stop came too late to show anything";
    for (std::size_t column = 0; column < 3; ++column) {
        const std::vector<std::string>& all = complete.columns[column];
        EXPECT_EQ(stopped.columns[column],
                  std::vector<std::string>(all.begin(), all.begin() + kept));
    }
    EXPECT_EQ(stopped.status[0], "已停止，已列出 " + std::to_string(kept) + " 个文件");
    EXPECT_EQ(stopped.status[1], "");
}

// A directory that holds the beginning up for more than a second is named, and the name goes
// once the beginning moves on; a shorter wait names nothing.
TEST(ListedBeginning, ADirectoryWaitedOnLongIsNamedUntilItIsRead) {
    FixtureTree tree;
    const FuseTree fuse(tree.root(),
                        {"dir:/a:10", "file:/a/a.txt", "slow:/a:0.3", "dir:/b:11", "dir:/b/sub:12",
                         "file:/b/sub/b.txt", "slow:/b/sub:1.8", "file:/z.txt"});
    if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
    BeginningWindow window;
    window.directory = fuse.root();
    const Clock::time_point start = Clock::now();
    GenerateListing(window);
    const Clock::time_point end = Clock::now();
    ASSERT_EQ(window.columns[1].size(), 3u);
    ASSERT_EQ(window.awaited.size(), 2u);
    EXPECT_EQ(window.awaited[0].directory, fuse.root() + "/b/sub");
    EXPECT_EQ(window.awaited[1].directory, "");
    EXPECT_GE(window.awaited[0].at - start, std::chrono::seconds(1));
    // Named before it was read, and taken back before the run ended.
    EXPECT_GT(window.awaited[1].at - window.awaited[0].at, std::chrono::milliseconds(100));
    EXPECT_LE(window.awaited[1].at, end);
}

}  // namespace
}  // namespace kobrana
