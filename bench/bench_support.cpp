/*
 * Runs benchmark work in a pinned child and measures time and resident memory. RunOnCpus forks,
 * the child sends its text through a pipe, and OutputOfChild collects it before reaping the child.
 * MeasurePeak takes its figures from /proc/self, so it describes the process that calls it.
 * Failures throw through Fail; inside the forked child they turn into exit status 1.
 */
#include "bench/bench_support.h"

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace kobrana::bench {
namespace {

// A line such as "VmRSS:   2048 kB" gives 2048 * 1024 = 2097152: stoul skips the blanks and stops
// at the unit. The colon test keeps a field from matching a longer name that starts the same.
std::size_t StatusBytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::stoul(line.substr(field.size() + 1)) * 1024;
        }
    }
    Fail("no " + std::string(field) + " in /proc/self/status");
}

// With processors 2, 3, 6 and 7 allowed and `cpus` 2, the mask becomes {2, 3}. Threads started
// later inherit it, so this has to run before the measured body.
void PinToFirstCpus(std::size_t cpus) {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) Fail("cannot read the CPU affinity");
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    std::size_t chosen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && chosen < cpus; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &pinned);
            ++chosen;
        }
    }
    if (chosen < cpus) Fail("fewer than " + std::to_string(cpus) + " processors to pin to");
    if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) Fail("cannot set the CPU affinity");
}

void ResetPeakToNow() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    // The flush makes the write happen here, where its failure can still be seen.
    if (!(clearRefs << "5" << std::flush)) Fail("cannot reset the peak via /proc/self/clear_refs");
}

void WriteAll(int handle, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t count = write(handle, text.data() + written, text.size() - written);
        if (count <= 0) return;
        written += static_cast<std::size_t>(count);
    }
}

}  // namespace

std::string RunOnCpus(std::size_t cpus, const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0) Fail("cannot create a pipe");
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) Fail("cannot fork");
    if (child == 0) {
        close(ends[0]);
        int status = 0;
        try {
            PinToFirstCpus(cpus);
            WriteAll(ends[1], body());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "listing_bench child: %s\n", error.what());
            status = 1;
        }
        // _exit does not flush stdio, and it keeps the child from running the parent's exit
        // handlers.
        std::fflush(stdout);
        _exit(status);
    }
    // The read below ends only when no write end is open, so the parent's copy must go first.
    close(ends[1]);
    const std::optional<std::string> output = OutputOfChild(child, ends[0]);
    if (!output) Fail("the pinned child failed");
    return *output;
}

std::optional<std::string> OutputOfChild(pid_t child, int readEnd) {
    std::string output;
    char buffer[4096];
    // Drained before waitpid: a child with more text than the pipe holds would block in write and
    // never exit.
    for (ssize_t count; (count = read(readEnd, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    close(readEnd);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return output;
}

double SecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

double SecondsSince(Clock::time_point start) { return SecondsBetween(start, Clock::now()); }

void Fail(const std::string& message) { throw std::runtime_error(message); }

std::string BenchRoot(int argc, char** argv) {
    if (argc > 1) return argv[1];
    const char* fromEnvironment = std::getenv("KOBRANA_BENCH_DIR");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                  : "/tmp/kobrana-bench";
}

BenchTree PrepareTree(const std::string& benchRoot, std::size_t files) {
    const Clock::time_point start = Clock::now();
    BenchTree tree = BuildBenchTree(benchRoot + "/files-" + std::to_string(files), files);
    std::printf("tree files=%zu: %s ready after %.1f s\n", tree.files, tree.root.c_str(),
                SecondsSince(start));
    return tree;
}

std::size_t ResidentBytes() { return StatusBytes("VmRSS"); }

double Mebibytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024 * 1024); }

PeakMemory MeasurePeak(const std::function<void()>& run) {
    malloc_trim(0);
    ResetPeakToNow();
    PeakMemory memory;
    // Taken after the reset, so the peak and the base start level: 30 MiB before and a high mark
    // of 50 report 20.
    memory.beforeBytes = ResidentBytes();
    run();
    memory.peakBytes = StatusBytes("VmHWM") - memory.beforeBytes;
    return memory;
}

}  // namespace kobrana::bench
