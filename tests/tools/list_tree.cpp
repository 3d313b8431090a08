// Prints the tree listing of a directory, one path a line, so that the listings of two builds
// (Linux and Windows under Wine) can be compared.
#include <cstdio>
#include <string>

#include "listing/walk/Unit_Function.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: list_tree DIRECTORY [MASK]\n");
        return 2;
    }
    kobrana::FileList list;
    const kobrana::ScanOutcome outcome =
        kobrana::ScanDirectoryTree(argv[1], list, argc == 3 ? argv[2] : "*.*");
    if (outcome != kobrana::ScanOutcome::Listed) {
        std::fprintf(stderr, "list_tree: cannot list %s\n", argv[1]);
        return 1;
    }
    list.forEachPath([](std::string_view path) {
        std::fwrite(path.data(), 1, path.size(), stdout);
        std::fputc('\n', stdout);
    });
    return std::fflush(stdout) == 0 ? 0 : 1;
}
