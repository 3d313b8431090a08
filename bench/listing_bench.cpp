// Times the Generate command (tree scan with "*.*", the three columns' line sources and both
// status texts) against `find DIR -type f` on the same tree, warm, in one process, also with both
// pinned to two processors, and reports the peak memory per listed file of the large run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "bench/bench_support.h"
#include "bench/core_run.h"

extern char** environ;

namespace {

constexpr std::size_t kSmallTree = 100'000;
constexpr std::size_t kLargeTree = 1'000'000;
constexpr int kTimedRuns = 5;

using kobrana::bench::Clock;
using kobrana::bench::CoreRun;
using kobrana::bench::Fail;
using kobrana::bench::Mebibytes;
using kobrana::bench::RunCore;
using kobrana::bench::SecondsSince;

// Runs `find DIR -type f` with its output on `outputFd` and waits for it.
void RunFind(const std::string& directory, int outputFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    std::string program = "find", type = "-type", file = "f", path = directory;
    char* arguments[] = {program.data(), path.data(), type.data(), file.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, "find", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) Fail(std::string("cannot start find: ") + std::strerror(error));
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Fail("find failed on " + directory);
    }
}

double TimeFind(const std::string& directory) {
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull < 0) Fail("cannot open /dev/null");
    const Clock::time_point start = Clock::now();
    RunFind(directory, devNull);
    const double seconds = SecondsSince(start);
    close(devNull);
    return seconds;
}

// The bench tree's names hold no line breaks, so find prints one line per file. Reading its
// output through a temporary file keeps find from ever blocking on a full pipe.
std::size_t CountFindFiles(const std::string& directory) {
    std::FILE* output = std::tmpfile();
    if (output == nullptr) Fail("cannot create a temporary file");
    RunFind(directory, fileno(output));
    std::rewind(output);
    std::size_t lines = 0;
    std::array<char, 1 << 16> chunk;
    while (const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), output)) {
        lines += static_cast<std::size_t>(std::count(chunk.data(), chunk.data() + read, '\n'));
    }
    std::fclose(output);
    return lines;
}

struct BestTimes {
    double coreSeconds = std::numeric_limits<double>::infinity();
    double findSeconds = std::numeric_limits<double>::infinity();
};

// Alternating the two spreads passing noise over both; the best run of each is compared.
BestTimes TimeCoreAndFind(const std::string& root, std::size_t files, const std::string& label,
                          const std::string& mask = "*.*") {
    CoreRun bestCore{.seconds = std::numeric_limits<double>::infinity()};
    BestTimes best;
    for (int run = 1; run <= kTimedRuns; ++run) {
        const CoreRun core = RunCore(root, files, mask);
        const double find = TimeFind(root);
        std::printf("  %s run %d: core %.3f s (scan %.3f s, columns %.3f s), find %.3f s\n",
                    label.c_str(), run, core.seconds, core.scanSeconds,
                    core.seconds - core.scanSeconds, find);
        if (core.seconds < bestCore.seconds) bestCore = core;
        best.findSeconds = std::min(best.findSeconds, find);
    }
    best.coreSeconds = bestCore.seconds;
    std::printf("%s: core %.3f s (scan %.3f s, columns %.3f s), find %.3f s; best of %d\n",
                label.c_str(), bestCore.seconds, bestCore.scanSeconds,
                bestCore.seconds - bestCore.scanSeconds, best.findSeconds, kTimedRuns);
    return best;
}

struct TreeResult {
    std::string root;
    std::size_t files = 0;
    BestTimes times;
    kobrana::bench::PeakMemory memory;
};

TreeResult MeasureTree(const std::string& benchRoot, std::size_t files) {
    const kobrana::bench::BenchTree tree = kobrana::bench::PrepareTree(benchRoot, files);

    // The untimed first runs warm the caches and fix the count both sides must list.
    const std::size_t found = CountFindFiles(tree.root);
    if (found != tree.files) {
        Fail("find lists " + std::to_string(found) + " files in a tree of " +
             std::to_string(tree.files));
    }
    TreeResult result;
    result.root = tree.root;
    result.files = found;
    if (files == kLargeTree) {
        result.memory = kobrana::bench::MeasurePeak([&] { RunCore(tree.root, found); });
    } else {
        RunCore(tree.root, found);
    }
    result.times = TimeCoreAndFind(tree.root, found, "files=" + std::to_string(found));
    return result;
}

// The same comparison on a machine of `cpus` processors: a child pinned to that many runs both
// the core and find, which inherits the pinning.
double RatioOnCpus(const TreeResult& tree, std::size_t cpus) {
    const std::string ratio = kobrana::bench::RunOnCpus(cpus, [&] {
        RunCore(tree.root, tree.files);
        const BestTimes times = TimeCoreAndFind(
            tree.root, tree.files,
            "files=" + std::to_string(tree.files) + " cpus=" + std::to_string(cpus));
        return std::to_string(times.coreSeconds / times.findSeconds);
    });
    return std::stod(ratio);
}

void PrintMemory(const TreeResult& result) {
    std::printf("files=%zu: peak memory %.1f MiB above the %.1f MiB held before the run\n",
                result.files, Mebibytes(result.memory.peakBytes),
                Mebibytes(result.memory.beforeBytes));
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string benchRoot = kobrana::bench::BenchRoot(argc, argv);
    try {
        const TreeResult small = MeasureTree(benchRoot, kSmallTree);
        const TreeResult large = MeasureTree(benchRoot, kLargeTree);
        constexpr std::size_t kFewCpus = 2;
        const double fewCpusRatio = RatioOnCpus(large, kFewCpus);
        // Exclusions that prune nothing must cost nothing: the tree holds no such names.
        const BestTimes excluding = TimeCoreAndFind(large.root, large.files, "excluding=3",
                                                    "*.*;!*.tmp;!.git/;!node_modules/");
        PrintMemory(large);
        for (const TreeResult* result : {&small, &large}) {
            std::printf("ratio core/find files=%zu: %.3f\n", result->files,
                        result->times.coreSeconds / result->times.findSeconds);
        }
        std::printf("ratio core/find files=%zu excluding=3: %.3f\n", large.files,
                    excluding.coreSeconds / excluding.findSeconds);
        std::printf("ratio core/find files=%zu cpus=%zu: %.3f\n", large.files, kFewCpus,
                    fewCpusRatio);
        std::printf("core files=%zu: seconds=%.3f peak_bytes_per_file=%zu\n", large.files,
                    large.times.coreSeconds, large.memory.peakBytes / large.files);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "listing_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
