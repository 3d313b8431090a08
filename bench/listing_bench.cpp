// Times the Generate command (tree scan with "*.*", the three columns' line sources and both
// status texts) against `find DIR -type f` on the same tree, warm, in one process, also with both
// pinned to two processors, and reports the peak memory per listed file of the large run, measured
// in fresh processes. Then against the floor of any scan (every directory opened and read,
// nothing else) on the large tree, on one directory of a million files and on a tree of small
// directories, and against find on a comb, a deep chain and a wide directory. KOBRANA_BENCH_SCALE
// adds a tree of that many files, against find.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "bench/bench_support.h"
#include "bench/core_run.h"
#include "bench/floor_walk.h"
#include "bench/fresh_peak.h"
#include "listing/walk/directory_walk.h"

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

TreeResult MeasureTree(const std::string& benchRoot, std::size_t files, bool withMemory) {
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
    if (withMemory) {
        result.memory = kobrana::bench::MeasureCorePeakInFreshProcesses(tree.root, found);
    }
    RunCore(tree.root, found);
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

// The core against the bare walker on the same tree and with as many threads as it reads with.
// The walker counts every entry that is not a directory, links to directories included.
double CoreOverFloor(const std::string& root, std::size_t listedFiles, std::size_t floorEntries,
                     const std::string& label) {
    const std::size_t threads = kobrana::DefaultWalkThreads();
    const std::size_t floorFiles = kobrana::bench::FloorWalk(root, threads);
    if (floorFiles != floorEntries) {
        Fail("the floor walk reads " + std::to_string(floorFiles) + " entries of " +
             std::to_string(floorEntries));
    }
    double core = std::numeric_limits<double>::infinity();
    double floor = std::numeric_limits<double>::infinity();
    for (int run = 1; run <= kTimedRuns; ++run) {
        const double coreRun = RunCore(root, listedFiles).seconds;
        const Clock::time_point start = Clock::now();
        kobrana::bench::FloorWalk(root, threads);
        const double floorRun = SecondsSince(start);
        std::printf("  %s run %d: core %.3f s, floor %.3f s on %zu threads\n", label.c_str(), run,
                    coreRun, floorRun, threads);
        core = std::min(core, coreRun);
        floor = std::min(floor, floorRun);
    }
    return core / floor;
}

double CoreOverFloor(const TreeResult& tree, const std::string& label) {
    return CoreOverFloor(tree.root, tree.files, tree.files, label);
}

struct ShapeResult {
    kobrana::bench::BenchTree tree;
    double ratio = 0;
    double coreSeconds = 0;
    kobrana::bench::PeakMemory memory;

    double coreOverFloor(const std::string& label) const {
        return CoreOverFloor(tree.root, tree.listedFiles(), tree.files + tree.links, label);
    }
    std::size_t peakBytesPerFile() const { return memory.peakBytes / tree.listedFiles(); }
};

ShapeResult MeasureShape(const std::string& benchRoot, kobrana::bench::TreeShape shape,
                         std::size_t size, const std::string& label) {
    const Clock::time_point start = Clock::now();
    ShapeResult result;
    result.tree = kobrana::bench::BuildShapeTree(benchRoot + "/" + label, shape, size);
    const kobrana::bench::BenchTree& tree = result.tree;
    std::printf("tree shape=%s: %s ready after %.1f s\n", label.c_str(), tree.root.c_str(),
                SecondsSince(start));
    const std::size_t found = CountFindFiles(tree.root);
    if (found != tree.files) {
        Fail("find lists " + std::to_string(found) + " files in " + label + " of " +
             std::to_string(tree.files));
    }
    result.memory = kobrana::bench::MeasureCorePeakInFreshProcesses(tree.root, tree.listedFiles());
    RunCore(tree.root, tree.listedFiles());
    const BestTimes times = TimeCoreAndFind(tree.root, tree.listedFiles(), "shape=" + label);
    result.ratio = times.coreSeconds / times.findSeconds;
    result.coreSeconds = times.coreSeconds;
    return result;
}

// The tree of as many files as KOBRANA_BENCH_SCALE says, when it is set.
std::optional<std::size_t> ScaleFiles() {
    const char* scale = std::getenv("KOBRANA_BENCH_SCALE");
    if (scale == nullptr || *scale == '\0') return std::nullopt;
    char* end = nullptr;
    const unsigned long long files = std::strtoull(scale, &end, 10);
    if (*end != '\0' || files == 0) Fail(std::string("KOBRANA_BENCH_SCALE is no count: ") + scale);
    return static_cast<std::size_t>(files);
}

void PrintMemory(const TreeResult& result) {
    std::printf("files=%zu: peak memory %.1f MiB above the %.1f MiB held before the run\n",
                result.files, Mebibytes(result.memory.peakBytes),
                Mebibytes(result.memory.beforeBytes));
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        if (kobrana::bench::AnswerPeakRequest(argc, argv)) return 0;
        const std::string benchRoot = kobrana::bench::BenchRoot(argc, argv);
        const TreeResult small = MeasureTree(benchRoot, kSmallTree, false);
        const TreeResult large = MeasureTree(benchRoot, kLargeTree, true);
        constexpr std::size_t kFewCpus = 2;
        const double fewCpusRatio = RatioOnCpus(large, kFewCpus);
        // Exclusions that prune nothing must cost nothing: the tree holds no such names.
        const BestTimes excluding = TimeCoreAndFind(large.root, large.files, "excluding=3",
                                                    "*.*;!*.tmp;!.git/;!node_modules/");
        const double floorRatio =
            CoreOverFloor(large, "floor files=" + std::to_string(large.files));
        const double fewCpusFloorRatio = std::stod(kobrana::bench::RunOnCpus(kFewCpus, [&] {
            return std::to_string(
                CoreOverFloor(large, "floor files=" + std::to_string(large.files) +
                                         " cpus=" + std::to_string(kFewCpus)));
        }));
        using kobrana::bench::TreeShape;
        const ShapeResult comb = MeasureShape(benchRoot, TreeShape::Comb, 5000, "comb5000");
        const ShapeResult halfComb = MeasureShape(benchRoot, TreeShape::Comb, 2500, "comb2500");
        const ShapeResult deep = MeasureShape(benchRoot, TreeShape::Deep, 5000, "deep5000");
        const ShapeResult wide = MeasureShape(benchRoot, TreeShape::Wide, 500000, "wide500000");
        const ShapeResult wideMillion =
            MeasureShape(benchRoot, TreeShape::Wide, 1000000, "wide1000000");
        const double wideFloorRatio = wideMillion.coreOverFloor("floor shape=wide1000000");
        const ShapeResult smallDirectories =
            MeasureShape(benchRoot, TreeShape::SmallDirectories, kLargeTree, "smalldirs");
        const double smallFloorRatio = smallDirectories.coreOverFloor("floor shape=smalldirs");
        const double fewCpusSmallFloorRatio = std::stod(kobrana::bench::RunOnCpus(kFewCpus, [&] {
            return std::to_string(smallDirectories.coreOverFloor("floor shape=smalldirs cpus=" +
                                                                 std::to_string(kFewCpus)));
        }));
        const std::optional<std::size_t> scaleFiles = ScaleFiles();
        std::optional<TreeResult> scale;
        if (scaleFiles) scale = MeasureTree(benchRoot, *scaleFiles, true);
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
        std::printf("ratio core/floor files=%zu: %.3f\n", large.files, floorRatio);
        std::printf("ratio core/floor files=%zu cpus=%zu: %.3f\n", large.files, kFewCpus,
                    fewCpusFloorRatio);
        std::printf("ratio core/find shape=comb5000: %.3f\n", comb.ratio);
        std::printf("ratio core/find shape=deep5000: %.3f\n", deep.ratio);
        std::printf("ratio core/find shape=wide500000: %.3f\n", wide.ratio);
        // Twice the depth in twice the time when the walk is linear in depth.
        std::printf("ratio core shape=comb5000/comb2500: %.3f\n",
                    comb.coreSeconds / halfComb.coreSeconds);
        std::printf("core shape=comb5000: peak_bytes_per_file=%zu\n", comb.peakBytesPerFile());
        std::printf("ratio core/floor shape=wide1000000: %.3f\n", wideFloorRatio);
        std::printf("core shape=wide1000000: peak_bytes_per_file=%zu\n",
                    wideMillion.peakBytesPerFile());
        std::printf("ratio core/floor shape=smalldirs: %.3f\n", smallFloorRatio);
        std::printf("ratio core/floor shape=smalldirs cpus=%zu: %.3f\n", kFewCpus,
                    fewCpusSmallFloorRatio);
        if (scale) {
            std::printf("core files=%zu: seconds=%.3f peak_bytes_per_file=%zu\n", scale->files,
                        scale->times.coreSeconds, scale->memory.peakBytes / scale->files);
            std::printf("ratio core/find files=%zu: %.3f\n", scale->files,
                        scale->times.coreSeconds / scale->times.findSeconds);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "listing_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
