// Times `kobrana --list DIR --subdirs` printing to a pipe that is read to its end, against
// `find DIR -type f` and, when it is installed, fd (Debian's `fdfind -u --type f`) doing the same,
// warm, best of five, on the tree of a million files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bench/bench_support.h"

extern char** environ;

namespace {

constexpr std::size_t kFiles = 1'000'000;
constexpr int kTimedRuns = 5;

using kobrana::bench::Clock;
using kobrana::bench::Fail;
using kobrana::bench::SecondsSince;

struct PipedRun {
    double seconds = 0;
    std::size_t lines = 0;
};

// Runs `arguments` with its output in a pipe read to the end here, and counts the lines.
PipedRun RunPiped(std::vector<std::string> arguments) {
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) Fail("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (error != 0) Fail("cannot start " + arguments[0] + ": " + std::strerror(error));
    PipedRun run;
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const ssize_t read = ::read(output[0], chunk.data(), chunk.size());
        if (read <= 0) break;
        run.lines += static_cast<std::size_t>(std::count(chunk.data(), chunk.data() + read, '\n'));
    }
    close(output[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail(arguments[0] + " failed");
    }
    run.seconds = SecondsSince(start);
    return run;
}

double BestOf(const std::string& label, const std::vector<std::string>& arguments,
              std::size_t expectedLines) {
    double best = std::numeric_limits<double>::infinity();
    for (int run = 1; run <= kTimedRuns; ++run) {
        const PipedRun piped = RunPiped(arguments);
        if (piped.lines != expectedLines) {
            Fail(label + " printed " + std::to_string(piped.lines) + " lines, not " +
                 std::to_string(expectedLines));
        }
        std::printf("  %s run %d: %.3f s\n", label.c_str(), run, piped.seconds);
        best = std::min(best, piped.seconds);
    }
    return best;
}

// Whether `program` is found on the PATH.
bool Installed(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string directories = path == nullptr ? "" : path;
    for (std::size_t start = 0; start <= directories.size();) {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string candidate = directories.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string benchRoot = kobrana::bench::BenchRoot(argc, argv);
    const kobrana::bench::BenchTree tree = kobrana::bench::PrepareTree(benchRoot, kFiles);
    const std::vector<std::string> list = {KOBRANA_PROGRAM, "--list", tree.root, "--subdirs"};
    const std::vector<std::string> find = {"find", tree.root, "-type", "f"};
    // Warm: the first run reads what the others find cached.
    RunPiped(list);
    const double listSeconds = BestOf("list", list, tree.files);
    const double findSeconds = BestOf("find", find, tree.files);
    std::printf("ratio list/find files=%zu: %.3f\n", tree.files, listSeconds / findSeconds);
    if (Installed("fdfind")) {
        const std::vector<std::string> fd = {"fdfind", "-u", "--type", "f", ".", tree.root};
        const double fdSeconds = BestOf("fd", fd, tree.files);
        std::printf("ratio list/fd files=%zu: %.3f\n", tree.files, listSeconds / fdSeconds);
    } else {
        std::printf("ratio list/fd files=%zu: skipped, fdfind is not installed\n", tree.files);
    }
    return 0;
}
