/*
 * Measures the listing's peak memory in newly started copies of this program, so that earlier runs
 * in the caller leave no trace in the figures. The parent passes a request flag, the directory and
 * the file count; AnswerPeakRequest recognises them in the child, runs the listing and prints two
 * numbers, which the parent reads back through a pipe.
 */
#include "bench/fresh_peak.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "bench/core_run.h"
#include "bench/median.h"

extern char** environ;

namespace kobrana::bench {
namespace {

constexpr std::string_view kPeakRequest = "--peak-of";
constexpr int kProcesses = 5;

PeakMemory MeasureInOneFreshProcess(const std::string& directory, std::size_t files) {
    // Only the child's standard output, a copy without the flag, outlives the exec.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) Fail("cannot create a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    // The link names the running executable, whatever the current directory. The strings are named
    // variables because argv needs writable characters that live until the spawn.
    std::string program = "/proc/self/exe", request(kPeakRequest), path = directory,
                count = std::to_string(files);
    char* arguments[] = {program.data(), request.data(), path.data(), count.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(error) below.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // With this copy open, reading the child's output would never reach its end.
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        Fail(std::string("cannot start a fresh process: ") + std::strerror(error));
    }
    const std::optional<std::string> output = OutputOfChild(child, ends[0]);
    PeakMemory memory;
    // Both numbers must parse, so the child may print nothing ahead of them.
    if (!output ||
        std::sscanf(output->c_str(), "%zu %zu", &memory.beforeBytes, &memory.peakBytes) != 2) {
        Fail("the fresh process measuring " + directory + " failed");
    }
    return memory;
}

// Touches every page of the program's and its libraries' mappings, so that the code the listing
// runs for the first time is resident before it starts: those pages are the program's, shared
// with the page cache, and would otherwise count as the memory of whatever listing ran first.
void MapInFileMappings() {
    std::ifstream maps("/proc/self/maps");
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode >> path;
        // Skips anonymous memory, bracketed entries such as [heap], and mappings that cannot be
        // read.
        if (path.empty() || path.front() != '/' || permissions.front() != 'r') continue;
        const std::size_t dash = range.find('-');
        const auto start = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        // One read per page is enough: with 4096-byte pages, range 1000-3000 (hexadecimal) is
        // touched at 1000 and 2000. The volatile access keeps the compiler from dropping the
        // unused read.
        for (std::uintptr_t at = start; at < end; at += page) {
            static_cast<void>(*reinterpret_cast<const volatile char*>(at));
        }
    }
}

}  // namespace

PeakMemory MeasureCorePeakInFreshProcesses(const std::string& directory, std::size_t files) {
    std::vector<double> peaks;
    PeakMemory memory;
    for (int process = 0; process < kProcesses; ++process) {
        memory = MeasureInOneFreshProcess(directory, files);
        peaks.push_back(static_cast<double>(memory.peakBytes));
    }
    // Only the peak combines all runs; beforeBytes stays that of the last process.
    memory.peakBytes = static_cast<std::size_t>(Median(peaks));
    return memory;
}

bool AnswerPeakRequest(int argc, char** argv) {
    // False leaves the arguments to the caller as an ordinary command line.
    if (argc != 4 || argv[1] != kPeakRequest) return false;
    const std::string directory = argv[2];
    const std::size_t files = std::stoul(argv[3]);
    // Must precede MeasurePeak, whose base then already includes these pages.
    MapInFileMappings();
    const PeakMemory memory = MeasurePeak([&] { RunCore(directory, files); });
    std::printf("%zu %zu\n", memory.beforeBytes, memory.peakBytes);
    return true;
}

}  // namespace kobrana::bench
