// Builds (or reuses) a benchmark tree for a benchmark that runs elsewhere: under Wine, say.
// Prints where the tree is: the tree of FILES files, or a comb of LEVELS levels.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "bench/bench_tree.h"

int main(int argc, char** argv) {
    const bool comb = argc == 4 && std::string(argv[2]) == "comb";
    if (argc != 3 && !comb) {
        std::fprintf(stderr,
                     "usage: prepare_tree BENCH_ROOT FILES\n"
                     "       prepare_tree BENCH_ROOT comb LEVELS\n");
        return 2;
    }
    const std::string benchRoot = argv[1];
    const std::size_t size = std::strtoull(argv[argc - 1], nullptr, 10);
    const kobrana::bench::BenchTree tree =
        comb ? kobrana::bench::BuildShapeTree(benchRoot + "/comb" + std::to_string(size),
                                              kobrana::bench::TreeShape::Comb, size)
             : kobrana::bench::PrepareTree(benchRoot, size);
    std::printf("%s\n", tree.root.c_str());
    return 0;
}
