// Times the core's tree listing on Windows against `cmd /c dir /s /b` on the same tree, warm,
// best of three, and prints `ratio core/dir windows files=N: R`; then the program's
// `kobrana.exe --list DIR --subdirs` against that `dir`, each printing to a pipe read here to its
// end (`ratio list/dir windows files=N: R`); then, for each comb given, the core against a plain
// recursive FindFirstFileExW walker, `ratio core/naive windows shape=combL: R`. Under Wine all of
// them read through Wine's directory functions, which are far slower than Linux's own, so the
// ratio is what says something, not the seconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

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

// Runs `command` through cmd with its output in a pipe read to the end, and checks that it
// printed `lines` lines.
void RunPiped(const std::string& command, std::size_t lines) {
    // cmd drops the outer quotes of what it is given, so the command's own quotes stay.
    std::FILE* output = _popen(("\"" + command + "\"").c_str(), "rb");
    if (output == nullptr) {
        std::fprintf(stderr, "dir_bench: cannot run %s\n", command.c_str());
        std::exit(1);
    }
    std::size_t read = 0;
    std::vector<char> chunk(1 << 20);
    while (const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), output)) {
        read += static_cast<std::size_t>(std::count(chunk.data(), chunk.data() + got, '\n'));
    }
    if (_pclose(output) != 0 || read != lines) {
        std::fprintf(stderr, "dir_bench: %s printed %zu lines, not %zu\n", command.c_str(), read,
                     lines);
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
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: dir_bench DIRECTORY FILES KOBRANA.EXE [COMB LEVELS]...\n");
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
    const std::string quoted = "\"" + directory + "\"";
    const std::string list = "\"" + std::string(argv[3]) + "\" --list " + quoted + " --subdirs";
    // dir prints the directories too, so it is counted as it is.
    const std::string dirLines = "cmd /c dir /s /b " + quoted;
    std::size_t dirCount = 0;
    {
        std::FILE* output = _popen(("\"" + dirLines + "\"").c_str(), "rb");
        for (int c; output != nullptr && (c = std::fgetc(output)) != EOF;) dirCount += c == '\n';
        if (output != nullptr) _pclose(output);
    }
    RunPiped(list, files);  // warm
    const double listed = BestSeconds([&] { RunPiped(list, files); });
    const double dirPiped = BestSeconds([&] { RunPiped(dirLines, dirCount); });
    std::printf("list files=%zu: seconds=%.3f\ndir piped files=%zu: seconds=%.3f\n", files, listed,
                files, dirPiped);
    std::printf("ratio list/dir windows files=%zu: %.3f\n", files, listed / dirPiped);
    std::fflush(stdout);
    for (int comb = 4; comb + 1 < argc; comb += 2) {
        MeasureComb(argv[comb], std::strtoull(argv[comb + 1], nullptr, 10));
    }
    return 0;
}
