// A run on its own thread hands the window's thread the listing's beginning as it grows, to be
// read there while the scan still appends to the listing.
#include "form/run_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "tests/listing/fixture_tree.h"

namespace kobrana::form {
namespace {

// Columns that read every line they are given at once, as the window's thread, and keep apart
// what came before the run's last lines took the beginning's place.
class ReadingColumns final : public RunColumns {
  public:
    struct Shown {
        int clears = 0;
        std::string beginning;  // the lines given after the first clear, during the run
        std::size_t beginningLines = 0;
        std::string last;  // the lines given after the second clear, at the end
    };

    void clearColumn(Column column) override { ++shown(column).clears; }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        Shown& into = shown(column);
        if (into.clears == 1) {
            lines->appendLines(0, lines->lineCount(), into.beginning);
            into.beginningLines += lines->lineCount();
        } else {
            lines->appendLines(0, lines->lineCount(), into.last);
        }
    }
    void setStatusText(StatusPanel, std::string_view) override {}
    void setElidedStatusText(StatusPanel, std::string_view) override {}

    Shown& shown(Column column) { return shown_[static_cast<std::size_t>(column)]; }

  private:
    std::array<Shown, 3> shown_;
};

// The window's side of a run: deliver() whenever the run asks, until it has ended.
void DeliverUntilEnded(RunSession& session, ReadingColumns& columns, std::mutex& mutex,
                       std::condition_variable& asked, bool& pending) {
    while (!session.ended()) {
        {
            std::unique_lock lock(mutex);
            asked.wait_for(lock, std::chrono::milliseconds(20), [&] { return pending; });
            pending = false;
        }
        session.deliver(columns);
    }
    session.deliver(columns);
}

// More files than a window once took during a run: it shows all of them before the end, and what
// it showed is the final listing's beginning.
TEST(RunSession, ShowsEveryLineOfTheBeginningDuringTheRun) {
#ifdef _WIN32
    GTEST_SKIP() << "making 150,000 files in one directory takes Wine many minutes";
#endif
    constexpr std::size_t kFiles = 150'000;
    const testing::FixtureTree tree;
    for (std::size_t file = 0; file < kFiles; ++file) tree.touch("f" + std::to_string(file));

    std::mutex mutex;
    std::condition_variable asked;
    bool pending = false;
    ReadingColumns columns;
    RunSession session(RunInputs{.directory = tree.root(), .mask = "*.*", .numberLines = true},
                       [&] {
                           {
                               std::lock_guard lock(mutex);
                               pending = true;
                           }
                           asked.notify_one();
                       });
    DeliverUntilEnded(session, columns, mutex, asked, pending);

    for (const Column column : {Column::NameColumn, Column::PathColumn, Column::MapColumn}) {
        const ReadingColumns::Shown& shown = columns.shown(column);
        EXPECT_EQ(shown.clears, 2);
        EXPECT_GT(shown.beginningLines, 100'000u) << static_cast<int>(column);
        ASSERT_GE(shown.last.size(), shown.beginning.size());
        EXPECT_EQ(std::string_view(shown.last).substr(0, shown.beginning.size()), shown.beginning);
        EXPECT_EQ(std::count(shown.last.begin(), shown.last.end(), '\n'),
                  static_cast<std::ptrdiff_t>(kFiles));
    }
}

}  // namespace
}  // namespace kobrana::form
