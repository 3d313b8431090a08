// Times the core's tree listing on Windows against `cmd /c dir /s /b` on the same tree, warm,
// best of three, and prints `ratio core/dir windows files=N: R`; then, for each comb given, the
// core against a plain recursive FindFirstFileExW walker, `ratio core/naive windows
// shape=combL: R`. Under Wine both read through Wine's directory functions, which are far slower
// than Linux's own, so the ratio is what says something, not the seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "bench/windows/naive_walk.h"
#include "listing/walk/Unit_Function.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimedRuns = 3;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <typename Run>
double BestSeconds(Run&& run) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kTimedRuns; ++i) {
        const Clock::time_point start = Clock::now();
        run();
        best = std::min(best, SecondsSince(start));
    }
    return best;
}

void ListWithCore(const std::string& directory, std::size_t files) {
    kobrana::FileList list;
    kobrana::ScanDirectoryTree(directory, list, "*.*");
    if (list.size() != files) {
        std::fprintf(stderr, "dir_bench: the core listed %zu files in %s, not %zu\n", list.size(),
                     directory.c_str(), files);
        std::exit(1);
    }
}

// A comb of `levels` levels holds two files a level.
void MeasureComb(const std::string& directory, std::size_t levels) {
    const std::size_t files = 2 * levels;
    const auto listNaively = [&] {
        const std::size_t found = kobrana::bench::CountFilesNaively(directory);
        if (found != files) {
            std::fprintf(stderr, "dir_bench: the naive walker found %zu files in %s, not %zu\n",
                         found, directory.c_str(), files);
            std::exit(1);
        }
    };
    const auto listCore = [&] { ListWithCore(directory, files); };
    listCore();
    listNaively();
    const double core = BestSeconds(listCore);
    const double naive = BestSeconds(listNaively);
    std::printf(
        "core windows shape=comb%zu: seconds=%.3f\nnaive windows shape=comb%zu: "
        "seconds=%.3f\n",
        levels, core, levels, naive);
    std::printf("ratio core/naive windows shape=comb%zu: %.3f\n", levels, core / naive);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: dir_bench DIRECTORY FILES [COMB LEVELS]...\n");
        return 2;
    }
    const std::string directory = argv[1];
    const std::size_t files = std::strtoull(argv[2], nullptr, 10);
    const auto listCore = [&] { ListWithCore(directory, files); };
    const std::string command = "cmd /c dir /s /b \"" + directory + "\" > NUL";
    const auto listDir = [&] {
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "dir_bench: %s failed\n", command.c_str());
            std::exit(1);
        }
    };
    listCore();  // warm: the first run fills Wine's and the kernel's caches
    listDir();
    const double core = BestSeconds(listCore);
    const double dir = BestSeconds(listDir);
    std::printf("core files=%zu: seconds=%.3f\ndir files=%zu: seconds=%.3f\n", files, core, files,
                dir);
    std::printf("ratio core/dir windows files=%zu: %.3f\n", files, core / dir);
    std::fflush(stdout);
    for (int comb = 3; comb + 1 < argc; comb += 2) {
        MeasureComb(argv[comb], std::strtoull(argv[comb + 1], nullptr, 10));
    }
    return 0;
}
