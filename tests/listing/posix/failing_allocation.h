#pragma once

namespace kobrana::testing {

/// From now on lets only `allocations` more allocations succeed, as when memory runs out; every
/// later one throws std::bad_alloc. For forked children only, so that the rest never sees it.
void LimitAllocations(long allocations);
/// Lets every allocation succeed again.
void UnlimitAllocations();

}  // namespace kobrana::testing
