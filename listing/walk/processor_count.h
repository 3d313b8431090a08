#pragma once

#include <cstddef>

namespace kobrana {

/// How many processors this process may run on: those its affinity allows where the platform
/// tells, else all the machine has; at least one.
std::size_t AvailableProcessors();

}  // namespace kobrana
