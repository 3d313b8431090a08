#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "bench/bench_tree.h"

namespace kobrana::bench {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point start, Clock::time_point end);
double SecondsSince(Clock::time_point start);

/// Stops the benchmark: a wrong count or a failed step would make every figure meaningless.
[[noreturn]] void Fail(const std::string& message);

/// The folder the trees go under: the first argument, else $KOBRANA_BENCH_DIR, else
/// /tmp/kobrana-bench.
std::string BenchRoot(int argc, char** argv);

/// The tree of `files` files under `benchRoot`, built on first use; says when it is ready.
BenchTree PrepareTree(const std::string& benchRoot, std::size_t files);

/// Runs `body` in a forked child allowed to run only on the first `cpus` processors this
/// process may use, and returns the text it returned. The child's output goes to stdout as usual.
std::string RunOnCpus(std::size_t cpus, const std::function<std::string()>& body);
/// What `child` wrote into the pipe whose read end is `readEnd`, up to its end, once the child
/// has exited with status 0; nothing when it failed. The read end is closed.
std::optional<std::string> OutputOfChild(pid_t child, int readEnd);

/// The process's resident memory now, as the system counts it.
std::size_t ResidentBytes();

double Mebibytes(std::size_t bytes);

/// Resident memory of one run: what the process held before it, and its peak above that.
struct PeakMemory {
    std::size_t beforeBytes = 0;
    std::size_t peakBytes = 0;
};

/// Runs `run` and measures its peak resident memory. Freed heap pages of earlier runs go back
/// to the kernel first, so that the run pays for reusing them and they count towards its peak.
PeakMemory MeasurePeak(const std::function<void()>& run);

}  // namespace kobrana::bench
