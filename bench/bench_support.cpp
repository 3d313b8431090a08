#include "bench/bench_support.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace kobrana::bench {
namespace {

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

}  // namespace

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

namespace detail {

std::size_t StartPeakMeasurement() {
    malloc_trim(0);
    std::ofstream clearRefs("/proc/self/clear_refs");
    if (!(clearRefs << "5" << std::flush)) Fail("cannot reset the peak via /proc/self/clear_refs");
    return ResidentBytes();
}

std::size_t PeakSinceStart(std::size_t beforeBytes) { return StatusBytes("VmHWM") - beforeBytes; }

}  // namespace detail

}  // namespace kobrana::bench
