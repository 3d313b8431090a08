#pragma once

#include <cstddef>
#include <string>

namespace kobrana::bench {

/// A directory tree of realistic file names (Latin and CJK, blanks, several extensions, about
/// 100 files a directory) made for the benchmarks.
struct BenchTree {
    std::string root;
    std::size_t files = 0;
};

/// Builds a tree of `files` files under `root` (created when missing). A complete tree left there
/// by an earlier run of the same size is reused, so repeated runs do not pay for building it.
BenchTree BuildBenchTree(const std::string& root, std::size_t files);

/// The shapes that ordinary trees do not show.
enum class TreeShape {
    Comb,  ///< `size` levels, each holding a file, a tooth "a" of one file and the next level "s"
    Deep,  ///< `size` levels, each holding ten files and the next level
    Wide,  ///< one directory of `size` files
    /// `size` levels, each holding a file and the next level, named with 255 bytes, so that the
    /// paths of the deepest files run to megabytes
    LongPaths,
};

/// Builds a tree of `shape` under `root`, reused like BuildBenchTree's.
BenchTree BuildShapeTree(const std::string& root, TreeShape shape, std::size_t size);

}  // namespace kobrana::bench
