// Builds (or reuses) the benchmark tree of the files given, for a benchmark that runs elsewhere:
// under Wine, say. Prints where the tree is.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: prepare_tree BENCH_ROOT FILES\n");
        return 2;
    }
    const std::size_t files = std::strtoull(argv[2], nullptr, 10);
    const kobrana::bench::BenchTree tree = kobrana::bench::PrepareTree(argv[1], files);
    std::printf("%s\n", tree.root.c_str());
    return 0;
}
