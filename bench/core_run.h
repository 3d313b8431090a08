#pragma once

#include <cstddef>
#include <string>

namespace kobrana::bench {

/// How long the core's Generate command took, and the part of it the scan took.
struct CoreRun {
    double seconds = 0;
    double scanSeconds = 0;
};

/// Runs the Generate command on `directory` without a window and stops the benchmark unless all
/// three columns and both status texts carry `expected` files.
CoreRun RunCore(const std::string& directory, std::size_t expected,
                const std::string& mask = "*.*");

}  // namespace kobrana::bench
