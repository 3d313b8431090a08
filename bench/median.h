#pragma once

#include <algorithm>
#include <vector>

namespace kobrana::bench {

/// The middle one of `values`, so that one run the system slowed does not move the figure.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace kobrana::bench
