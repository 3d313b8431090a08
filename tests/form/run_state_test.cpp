// The run as both windows live it, without a window: what is greyed and where the focus goes,
// what the columns and the status show at the end, the busy state and the 目录已更改 hint.
#include "form/run_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "form/run_directory_hint.h"
#include "form/run_policy.h"
#include "form/window_definition.h"
#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"
#include "tests/listing/fixture_tree.h"

namespace kobrana::form {
namespace {

using namespace std::chrono_literals;

// A window with every control of the definition, enabled, and a record of what a run did to it.
class FakeWindow final : public RunWindow {
  public:
    // Handed out by runInputs(), so a test fills it in before it constructs the ListingRun.
    RunInputs inputs;
    std::map<std::string, bool, std::less<>> enabled;
    std::string focus;
    std::vector<std::string> focusMoves;
    std::array<std::vector<std::string>, 3> columns;
    std::array<std::string, 2> status;
    std::vector<std::string> statusTexts;  // panel 0's, in order
    std::vector<std::string> elidedTexts;
    bool busy = false;

    FakeWindow() {
        for (const ControlDefinition& control : WindowControls()) {
            enabled[std::string(control.name)] = true;
        }
    }

    RunInputs runInputs() const override { return inputs; }
    // at() throws for a name that WindowControls() does not define, so a run that greys an unknown
    // control fails the test instead of quietly adding an entry.
    void setEnabled(std::string_view control, bool on) override {
        enabled.at(std::string(control)) = on;
    }
    bool isEnabled(std::string_view control) const override {
        return enabled.at(std::string(control));
    }
    std::string focusedControl() const override { return focus; }
    void setFocus(std::string_view control) override {
        focus = control;
        focusMoves.push_back(focus);
    }
    void setBusyCursor(bool on) override { busy = on; }
    // May be called from another thread than the one in runUntilEnded(), so the count changes
    // under the lock that the waiting loop holds while it reads it.
    void wake() override {
        std::lock_guard lock(mutex_);
        ++wakes_;
        woken_.notify_all();
    }

    void clearColumn(Column column) override { columns[Index(column)].clear(); }
    // Appends below what the column already holds and does not clear it. A listing can therefore
    // arrive in several pieces, and lines left from an earlier run stay visible to a test unless
    // clearColumn() came first.
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        for (std::size_t index = 0; index < lines->lineCount(); ++index) {
            std::string line;
            lines->appendLine(index, line);
            columns[Index(column)].push_back(line);
        }
    }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        status[static_cast<std::size_t>(panel)] = text;
        if (panel == StatusPanel::FileNames) statusTexts.emplace_back(text);
    }
    void setElidedStatusText(StatusPanel panel, std::string_view text) override {
        status[static_cast<std::size_t>(panel)] = text;
        elidedTexts.emplace_back(text);
    }

    // The window's own loop: waits for a wake, then updates, until the run has ended.
    void runUntilEnded(ListingRun& run) {
        // The number of wakes already answered. Comparing counts keeps a wake that comes during
        // update(): wakes_ then differs from seen, and the next wait returns at once.
        std::size_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // The wait also ends after kRunTickInterval without a wake, so update() still gets
                // its turn when the run has nothing new to announce.
                woken_.wait_for(lock, kRunTickInterval, [&] { return wakes_ != seen; });
                seen = wakes_;
            }
            // Called after the lock's scope has closed: wake() takes the same mutex, which is not
            // recursive, so a wake from inside update() would otherwise deadlock.
            if (run.update()) return;
        }
    }

    const std::vector<std::string>& lines(Column column) const { return columns[Index(column)]; }

  private:
    static std::size_t Index(Column column) { return static_cast<std::size_t>(column); }

    // Guards wakes_ alone. The columns, status and enabled states have no lock, so they belong to
    // the thread that drives the run and reads the results.
    std::mutex mutex_;
    std::condition_variable woken_;
    std::size_t wakes_ = 0;
};

// The command run as it was on the window's own thread: what the columns must end up showing.
class DirectWindow final : public ListingWindow {
  public:
    explicit DirectWindow(RunInputs inputs) : inputs_(std::move(inputs)) {}
    std::string selectedDir() const override { return inputs_.directory; }
    std::string maskText() const override { return inputs_.mask; }
    bool includeSubdirectories() const override { return inputs_.includeSubdirectories; }
    bool numberLines() const override { return inputs_.numberLines; }
    bool relativePaths() const override { return inputs_.relativePaths; }
    void clearColumn(Column column) override { fake.clearColumn(column); }
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override {
        fake.clearColumn(column);  // in place of any beginning shown
        fake.fillColumn(column, std::move(lines));
    }
    // Counts what the fake column really received, so the command's totals rest on the lines
    // delivered to it.
    std::size_t countLines(Column column) override { return fake.lines(column).size(); }
    void setStatusText(StatusPanel panel, std::string_view text) override {
        fake.setStatusText(panel, text);
    }
    void processPendingMessages() override {}

    FakeWindow fake;

  private:
    RunInputs inputs_;
};

// Makes d0/, d1/ and so on with two files each and none in the root, so a listing needs
// includeSubdirectories to find them. A count of 3 gives 6 files, and 2000 gives 4000.
void AddDirectories(const testing::FixtureTree& tree, int count) {
    for (int directory = 0; directory < count; ++directory) {
        const std::string name = "d" + std::to_string(directory) + "/";
        tree.build({name + "a.txt", name + "b.jpg"});
    }
}

TEST(RunPolicy, EveryNamedControlIsInTheWindowsDefinitionAndNoneIsBothGreyedAndLive) {
    // The two lists are written apart from the window's definition, so each name is looked up
    // there, and a greyed control must not count as live as well.
    for (const std::string_view control : kGreyedDuringRun) {
        EXPECT_EQ(ControlNamed(control).name, control);
        EXPECT_FALSE(IsLiveDuringRun(control)) << control;
    }
    for (const std::string_view control : kLiveDuringRun) {
        EXPECT_EQ(ControlNamed(control).name, control);
    }
    EXPECT_TRUE(IsLiveDuringRun("Button1")) << "退出 stays live";
    EXPECT_EQ(RunningCountText(1234), "已找到 1234 个文件…");
}

TEST(RunPolicy, TheFocusLeavesAGreyedControlForTheFirstColumnAndComesBack) {
    struct Case {
        const char* focused;
        const char* during;  // "" when it stays
    };
    // An empty result means that the focus need not move. Having no focused control at all is
    // treated like a greyed one and sends the focus to Memo1.
    for (const Case& c : {Case{"Button4", "Memo1"}, Case{"ComboBox_F", "Memo1"}, Case{"", "Memo1"},
                          Case{"Memo3", ""}, Case{"Button1", ""}}) {
        SCOPED_TRACE(c.focused);
        EXPECT_EQ(FocusDuringRun(c.focused), c.during);
    }
    // The flag alone decides here: the same Button4 comes back with true, and an empty name with
    // false.
    EXPECT_EQ(FocusAfterRun("Button4", true), "Button4");
    EXPECT_EQ(FocusAfterRun("Button4", false), "");
}

TEST(ListingRun, GreysTheOneSetMovesTheFocusAndUndoesBothAtTheEnd) {
    testing::FixtureTree tree;
    AddDirectories(tree, 3);
    FakeWindow window;
    window.inputs = {.directory = tree.root(), .mask = "*.*", .includeSubdirectories = true};
    window.focus = "Button4";
    window.enabled.at("CheckBox_xiangduilujing") = false;  // greyed before: stays so
    {
        // Constructing the run is enough to grey the controls and move the focus, so both are
        // checked before the first update(). The block then destroys the run before the restored
        // state is read.
        ListingRun run(window);
        for (const auto& [control, on] : window.enabled) {
            const bool greyed = IsGreyedDuringRun(control) || control == "CheckBox_xiangduilujing";
            EXPECT_EQ(on, !greyed) << control;
        }
        EXPECT_EQ(window.focus, "Memo1");
        window.runUntilEnded(run);
        EXPECT_TRUE(run.finish());
    }
    for (const auto& [control, on] : window.enabled) {
        EXPECT_EQ(on, control != "CheckBox_xiangduilujing") << control;
    }
    EXPECT_EQ(window.focus, "Button4");
    EXPECT_EQ(window.status[0], "共6个文件名");
}

TEST(ListingRun, EndsWithTheColumnsAndStatusTheCommandWritesOnTheWindowsThread) {
    testing::FixtureTree tree;
    // 40 directories and top.txt make 81 files. The numbered tree case lists them all, the flat
    // *.txt case can reach only top.txt, and the relative *.jpg case takes one file from each
    // directory, 40 in all.
    AddDirectories(tree, 40);
    tree.build({"top.txt"});
    struct Case {
        const char* name;
        RunInputs inputs;
    };
    const std::vector<Case> cases = {
        {"tree, numbered",
         {.directory = tree.root(),
          .mask = "*.*",
          .includeSubdirectories = true,
          .numberLines = true}},
        {"flat, masked", {.directory = tree.root(), .mask = "*.txt"}},
        {"relative",
         {.directory = tree.root(),
          .mask = "*.jpg",
          .includeSubdirectories = true,
          .relativePaths = true}},
        {"no directory", {.directory = "", .mask = "*.*"}},
        {"missing directory", {.directory = tree.path("gone"), .mask = "*.*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same command, run to its end on this thread over the same unchanged tree, supplies
        // the expected columns and status. Nothing is spelled out by hand, and the order of the
        // lines counts too.
        DirectWindow direct(c.inputs);
        GenerateListing(direct);

        FakeWindow window;
        window.inputs = c.inputs;
        // Since the fake's fillColumn() appends, this line would stay at the top and break the
        // comparison if the run did not clear the column.
        window.columns[0] = {"old line"};  // what the last run left
        ListingRun run(window);
        window.runUntilEnded(run);
        run.finish();
        for (const Column column : {Column::NameColumn, Column::PathColumn, Column::MapColumn}) {
            EXPECT_EQ(window.lines(column), direct.fake.lines(column));
        }
        EXPECT_EQ(window.status, direct.fake.status);
    }
}

TEST(ListingRun, ShowsTheBusyStateOnlyOnceTheRunHasLastedAndTakesItAway) {
    testing::FixtureTree tree;
    AddDirectories(tree, 2000);
    FakeWindow window;
    window.inputs = {.directory = tree.root(), .mask = "*.*", .includeSubdirectories = true};
    // update() accepts the time as an argument, so the test moves the clock forward itself and
    // does not sleep through kBusyDelay.
    const auto start = std::chrono::steady_clock::now();
    ListingRun run(window);
    // At the starting moment no time has passed, so the run is going on but the busy cursor must
    // still be off.
    ASSERT_FALSE(run.update(start)) << "the run is long enough to be caught running";
    EXPECT_FALSE(window.busy);
    // One millisecond past the delay, counted from start, the same run must show the busy cursor
    // and its running count.
    run.update(start + kBusyDelay + 1ms);
    EXPECT_TRUE(window.busy);
    ASSERT_FALSE(window.statusTexts.empty());
    EXPECT_TRUE(window.statusTexts.back().starts_with("已找到 ")) << window.statusTexts.back();
    EXPECT_EQ(window.status[1], "") << "the last run's count of paths went";
    window.runUntilEnded(run);
    run.finish();
    EXPECT_FALSE(window.busy);
    EXPECT_EQ(window.status[0], "共4000个文件名");
}

TEST(ListingRun, AStopOrACloseEndsTheRunAtOnceAndSaysItStopped) {
    testing::FixtureTree tree;
    AddDirectories(tree, 2000);
    // Both ways of ending go through the same steps afterwards: the window keeps updating until
    // the run reports its end, then calls finish(), and only then is the status read.
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "close" : "Esc");
        FakeWindow window;
        window.inputs = {.directory = tree.root(), .mask = "*.*", .includeSubdirectories = true};
        ListingRun run(window);
        if (closing) {
            EXPECT_EQ(run.close(), ListingRun::CloseAnswer::CloseNow);
        } else {
            run.stop();
        }
        window.runUntilEnded(run);
        run.finish();
        EXPECT_TRUE(window.status[0].starts_with("已停止")) << window.status[0];
    }
}

TEST(ChangedDirectoryHint, StandsOverTheStatusUntilTheListedDirectoryIsChosenAgain) {
    // directoryChosen() takes the chosen directory and the status now shown, and returns the text
    // to show instead, or nullopt to leave the status alone.
    ChangedDirectoryHint hint;
    EXPECT_EQ(hint.directoryChosen("/a", "共3个文件路径"), std::nullopt)
        << "nothing listed yet: nothing to say";
    hint.runEnded("/a");
    EXPECT_EQ(hint.directoryChosen("/b", "共3个文件路径"), DirectoryChangedText());
    // Here the status passed in is already the hint. It must not replace the remembered count, or
    // the return to /a below would bring back the hint.
    EXPECT_EQ(hint.directoryChosen("/c", DirectoryChangedText()), DirectoryChangedText());
    // The count passed in with /b comes back, although the caller now passes only the hint.
    // Choosing /a once more then changes nothing.
    EXPECT_EQ(hint.directoryChosen("/a", DirectoryChangedText()), "共3个文件路径");
    EXPECT_EQ(hint.directoryChosen("/a", "共3个文件路径"), std::nullopt);
    // An empty directory means that the run listed nothing, so later choices have no listing to
    // differ from and raise no hint.
    hint.runEnded("");
    EXPECT_EQ(hint.directoryChosen("/b", ""), std::nullopt) << "the columns list nothing";
}

}  // namespace
}  // namespace kobrana::form
