/*
 * Replaces the program's global operator new and delete with malloc and free plus a countdown, so
 * that a test can make allocations fail after a set number. The count is shared by all threads.
 */
#include "tests/listing/posix/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> limited{false};
std::atomic<long> allocationsLeft{0};

void* Allocate(std::size_t size) {
    // fetch_sub returns the value before the decrement: with 2 left, two calls see 2 and 1 and
    // pass, and the third sees 0 and throws.
    if (limited.load(std::memory_order_relaxed) &&
        allocationsLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// Every form that the library's own delete would pair with, so that allocation and release
// always meet; the aligned forms are left to the library, as a pair.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace kobrana::testing {

void LimitAllocations(long allocations) {
    // The count is set before the flag, so that no allocation is held to an old count.
    allocationsLeft = allocations;
    limited = true;
}

void UnlimitAllocations() { limited = false; }

}  // namespace kobrana::testing
