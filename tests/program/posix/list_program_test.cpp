// `kobrana --list` as a script runs it: the program itself, with no display, its output in a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/listing/fixture_tree.h"
#include "tests/listing/posix/fuse_tree.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using kobrana::testing::FixtureTree;
using kobrana::testing::FuseTree;

struct ProgramRun {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string standardOutput;
    std::string standardError;
    Clock::time_point started;
    std::optional<Clock::time_point> firstLine;  // when the first line of output came
    std::optional<Clock::time_point> firstError;
};

// Runs the program with `arguments` and no display, reading both outputs as they come. Once a
// first line has come, `afterFirstLine` may act on the child; it returns true to stop reading
// the output (closing it, as `head` does).
ProgramRun RunProgram(const std::vector<std::string>& arguments,
                      const std::function<bool(pid_t)>& afterFirstLine = {}) {
    int output[2];
    int error[2];
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(error, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, error[1], STDERR_FILENO);
    std::vector<std::string> strings = {KOBRANA_PROGRAM};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : strings) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=")) {
            environment.push_back(text);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    ProgramRun run;
    run.started = Clock::now();
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, KOBRANA_PROGRAM, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    close(error[1]);
    pollfd reading[] = {{output[0], POLLIN, 0}, {error[0], POLLIN, 0}};
    std::string* texts[] = {&run.standardOutput, &run.standardError};
    bool acted = false;
    while (reading[0].fd >= 0 || reading[1].fd >= 0) {
        if (poll(reading, 2, -1) < 0) break;
        for (int at = 0; at < 2; ++at) {
            if (reading[at].fd < 0 || reading[at].revents == 0) continue;
            char chunk[65536];
            const ssize_t read = ::read(reading[at].fd, chunk, sizeof chunk);
            if (read <= 0) {
                close(reading[at].fd);
                reading[at].fd = -1;
                continue;
            }
            texts[at]->append(chunk, static_cast<std::size_t>(read));
            if (at == 1 && !run.firstError) run.firstError = Clock::now();
        }
        const bool hasLine =
            run.standardOutput.find_first_of(std::string("\n\0", 2)) != std::string::npos;
        if (hasLine && !run.firstLine) run.firstLine = Clock::now();
        if (hasLine && afterFirstLine && !acted) {
            acted = true;
            if (afterFirstLine(child) && reading[0].fd >= 0) {
                close(reading[0].fd);
                reading[0].fd = -1;
            }
        }
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Each name's own bytes, ended by NUL: what `xargs -0` takes; without -0 the lines are the
// window's, a line break and a bad byte shown as U+FFFD.
TEST(ListProgram, NulEndedLinesKeepTheNamesBytes) {
    FixtureTree tree;
    tree.build({"a\nb.txt", "sub/x\xFFy.txt"});
    const std::string& root = tree.root();
    const ProgramRun raw = RunProgram({"--list", root, "--subdirs", "--null"});
    EXPECT_EQ(raw.status, 0);
    EXPECT_EQ(raw.standardError, "");
    EXPECT_EQ(raw.standardOutput,
              std::string(root + "/a\nb.txt") + '\0' + root + "/sub/x\xFFy.txt" + '\0');
    const ProgramRun mapped = RunProgram({"--list", root, "--subdirs", "-0", "--column", "map"});
    EXPECT_EQ(mapped.standardOutput, std::string("a\nb=" + root + "/a\nb.txt") + '\0' +
                                         "x\xFFy=" + root + "/sub/x\xFFy.txt" + '\0');
    const ProgramRun shown = RunProgram({"--list", root, "--subdirs", "--relative"});
    EXPECT_EQ(shown.standardOutput,
              "a\xEF\xBF\xBD"
              "b.txt\nsub/x\xEF\xBF\xBDy.txt\n");
}

TEST(ListProgram, ExitStatusSaysWhatHappened) {
    FixtureTree tree;
    tree.build({"a.txt"});
    const ProgramRun missing = RunProgram({"--list", tree.path("missing")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.standardOutput, "");
    EXPECT_EQ(missing.standardError, "kobrana: " + tree.path("missing") + ": 无法打开所选目录\n");
    const ProgramRun bad = RunProgram({"--list", tree.root(), "--column", "size"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.standardOutput, "");
    EXPECT_TRUE(bad.standardError.starts_with("kobrana: --column takes name, path or map"));
    // A relative directory is taken from the current one, as the window takes it.
    const ProgramRun listed = RunProgram({"--list", tree.root() + "/./"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.standardOutput, tree.path("a.txt") + "\n");
}

// A tree whose listing waits two seconds on its second directory, after a first line.
std::vector<std::string> SlowSecondDirectory() {
    return {"dir:/a:10", "file:/a/first.txt", "dir:/b:11", "file:/b/second.txt", "slow:/b:2"};
}

// The first line comes while the listing still waits; a reader that closes the pipe then, as
// `head -1` does, ends the run with status 0 and nothing said.
TEST(ListProgram, TheFirstLineComesAtOnceAndAClosedPipeEndsQuietly) {
    FixtureTree tree;
    const FuseTree fuse(tree.root(), SlowSecondDirectory());
    if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
    const ProgramRun run =
        RunProgram({"--list", fuse.root(), "--subdirs"}, [](pid_t) { return true; });
    ASSERT_TRUE(run.firstLine);
    EXPECT_LT(*run.firstLine - run.started, std::chrono::milliseconds(1500));
    EXPECT_EQ(run.standardOutput, fuse.root() + "/a/first.txt\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.standardError, "");
}

// SIGINT stops the walk at once: what was listed stays written, and the window's stop text says
// how much. (The program may only end once the read it left in the kernel ends.)
TEST(ListProgram, AnInterruptStopsTheWalkAtOnce) {
    FixtureTree tree;
    const FuseTree fuse(tree.root(), SlowSecondDirectory());
    if (!fuse.unavailable().empty()) GTEST_SKIP() << fuse.unavailable();
    Clock::time_point interrupted;
    const ProgramRun run = RunProgram({"--list", fuse.root(), "--subdirs"}, [&](pid_t child) {
        interrupted = Clock::now();
        kill(child, SIGINT);
        return false;
    });
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.standardOutput, fuse.root() + "/a/first.txt\n");
    EXPECT_EQ(run.standardError, "kobrana: 已停止，已列出 1 个文件\n");
    ASSERT_TRUE(run.firstError);
    EXPECT_LT(*run.firstError - interrupted, std::chrono::milliseconds(500));
}

}  // namespace
