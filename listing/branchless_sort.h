#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace kobrana {

/// Two words that compare as one number, the high word first. The high word is never all ones
/// (a key's first byte is UTF-8, never 0xFF), which lets one comparison order the two.
struct WideKey {
    std::uint64_t high;
    std::uint64_t low;
};

/// Compares without a branch: in random input half of all branches would be guessed wrong. A
/// borrow from the low words is added to `b`'s high word, which then cannot overflow.
inline bool operator<(const WideKey& a, const WideKey& b) {
    return a.high < b.high + static_cast<std::uint64_t>(a.low < b.low);
}

namespace detail {

inline WideKey Choose(bool second, const WideKey& first, const WideKey& other) {
    return {second ? other.high : first.high, second ? other.low : first.low};
}

inline void OrderPair(WideKey& low, WideKey& high) {
    const bool swapped = high < low;
    const WideKey lower = Choose(swapped, low, high);
    high = Choose(swapped, high, low);
    low = lower;
}

// The merge of two neighbouring sorted runs of `from` into the same places of `to`.
struct Merge {
    const WideKey* from;
    std::size_t left, leftEnd, right, rightEnd;
    WideKey* out;

    bool bothLeft() const { return left != leftEnd && right != rightEnd; }
    void step() {
        // The side to take as a mask of bits: compilers turn a choice of values, or of
        // pointers, back into a branch.
        const std::size_t takeRight = 0 - std::size_t{from[right] < from[left]};
        *out++ = from[(right & takeRight) | (left & ~takeRight)];
        right -= takeRight;
        left += 1 + takeRight;
    }
    void finish() {
        while (bothLeft()) step();
        out = std::copy(from + left, from + leftEnd, out);
        std::copy(from + right, from + rightEnd, out);
    }
};

// Sorts `count` values at `values` in place, merging between them and as many at `room`.
inline void MergeSort(WideKey* const values, WideKey* const room, std::size_t count) {
    WideKey* from = values;
    WideKey* to = room;
    constexpr std::size_t kNetworkWidth = 4;
    std::size_t start = 0;
    for (; start + kNetworkWidth <= count; start += kNetworkWidth) {
        WideKey* four = from + start;
        OrderPair(four[0], four[1]);
        OrderPair(four[2], four[3]);
        OrderPair(four[0], four[2]);
        OrderPair(four[1], four[3]);
        OrderPair(four[1], four[2]);
    }
    // The last one to three values, by the network for three.
    WideKey* const rest = from + start;
    if (count - start >= 2) OrderPair(rest[0], rest[1]);
    if (count - start == 3) {
        OrderPair(rest[1], rest[2]);
        OrderPair(rest[0], rest[1]);
    }
    for (std::size_t width = kNetworkWidth; width < count; width *= 2) {
        const auto mergeAt = [&](std::size_t low) {
            const std::size_t middle = std::min(low + width, count);
            return Merge{from, low, middle, middle, std::min(low + 2 * width, count), to + low};
        };
        // Two merges at a time: each step waits for the one before it, and the steps of two
        // merges can run side by side.
        std::size_t low = 0;
        for (; low + 2 * width < count; low += 4 * width) {
            Merge first = mergeAt(low);
            Merge second = mergeAt(low + 2 * width);
            while (first.bothLeft() && second.bothLeft()) {
                first.step();
                second.step();
            }
            first.finish();
            second.finish();
        }
        if (low < count) mergeAt(low).finish();
        std::swap(from, to);
    }
    if (from != values) std::copy(from, from + count, values);
}

}  // namespace detail

/// Sorts `values` in ascending order with `spare` (as many values) as room to work in: into
/// buckets by their first byte when they are many, then each bucket by sorting networks of four
/// and merges that pick each next value by a conditional move rather than by a branch.
inline void SortWithoutBranches(std::span<WideKey> values, std::span<WideKey> spare) {
    // Fewer values than this sort faster than their buckets are counted.
    constexpr std::size_t kFewestForBuckets = 64;
    if (values.size() < kFewestForBuckets) {
        detail::MergeSort(values.data(), spare.data(), values.size());
        return;
    }
    constexpr int kByteShift = 56;
    std::array<std::size_t, 257> bucketStarts{};
    for (const WideKey& value : values) ++bucketStarts[(value.high >> kByteShift) + 1];
    for (std::size_t bucket = 1; bucket < bucketStarts.size(); ++bucket) {
        bucketStarts[bucket] += bucketStarts[bucket - 1];
    }
    std::array<std::size_t, 256> next;
    std::copy(bucketStarts.begin(), bucketStarts.end() - 1, next.begin());
    for (const WideKey& value : values) spare[next[value.high >> kByteShift]++] = value;
    std::copy(spare.begin(), spare.end(), values.begin());
    for (std::size_t bucket = 0; bucket < 256; ++bucket) {
        const std::size_t start = bucketStarts[bucket];
        const std::size_t count = bucketStarts[bucket + 1] - start;
        if (count > 1) detail::MergeSort(values.data() + start, spare.data() + start, count);
    }
}

}  // namespace kobrana
