#pragma once

#include <cstddef>
#include <string>

#include "bench/bench_support.h"

namespace kobrana::bench {

/// The peak resident memory of the core's first listing of `directory` in a fresh process of this
/// program: all that the listing makes the process take, its threads' stacks included, and
/// nothing that earlier runs of the benchmark left behind for it to reuse or to give back. The
/// program's code is mapped in first: its pages are not the listing's. The median of a few such
/// processes.
PeakMemory MeasureCorePeakInFreshProcesses(const std::string& directory, std::size_t files);

/// In a process started by MeasureCorePeakInFreshProcesses, measures and prints its figures, and
/// returns true; returns false in any other.
bool AnswerPeakRequest(int argc, char** argv);

}  // namespace kobrana::bench
