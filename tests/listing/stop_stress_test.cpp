#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "listing/walk/Unit_Function.h"
#include "tests/listing/fixture_tree.h"

namespace kobrana {
namespace {

using testing::FixtureTree;
using testing::Paths;

constexpr int kStops = 300;
constexpr std::chrono::seconds kLongestScan(20);

// Hundreds of stops, each at another moment of a scan on several threads: every scan must end,
// with the complete beginning of the listing. A scan whose workers miss the wake-up of the stop
// hangs; the test then ends the process, as a hung test could not otherwise end.
TEST(StopStress, HundredsOfStopsMidScanAllEnd) {
    FixtureTree tree;
    for (int directory = 0; directory < 40; ++directory) {
        const std::string subdirectory = std::to_string(directory) + "/s/";
        for (int file = 0; file < 10; ++file) tree.touch(subdirectory + std::to_string(file));
    }
    const std::vector<std::string> whole = [&] {
        FileList list;
        ScanDirectoryTree(tree.root(), list, "*.*");
        return Paths(list);
    }();
    ASSERT_EQ(whole.size(), 400u);

    int stoppedMidScan = 0;
    for (int run = 0; run < kStops; ++run) {
        std::stop_source stop;
        FileList list;
        std::packaged_task<ScanOutcome()> scan(
            [&] { return ScanDirectoryTree(tree.root(), list, "*.*", {}, stop.get_token()); });
        std::future<ScanOutcome> outcome = scan.get_future();
        std::thread scanning(std::move(scan));
        std::this_thread::sleep_for(std::chrono::microseconds(run * 7 % 1500));
        stop.request_stop();
        if (outcome.wait_for(kLongestScan) != std::future_status::ready) {
            std::fprintf(stderr, "StopStress: run %d did not end within %lld s of its stop\n", run,
                         static_cast<long long>(kLongestScan.count()));
            std::_Exit(1);
        }
        scanning.join();
        const std::vector<std::string> listed = Paths(list);
        if (outcome.get() == ScanOutcome::Listed) {
            EXPECT_EQ(listed, whole) << "run " << run;
        } else {
            ++stoppedMidScan;
            ASSERT_LE(listed.size(), whole.size());
            EXPECT_TRUE(std::equal(listed.begin(), listed.end(), whole.begin())) << "run " << run;
        }
    }
    EXPECT_GT(stoppedMidScan, 0) << "no stop came before the end of its scan";
}

}  // namespace
}  // namespace kobrana
