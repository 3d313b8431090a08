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

// Puts each of `count` values straight into its place in `target`, found by comparing it with
// every other value: for so few values, more comparisons without a branch cost less than rounds
// of merging, or than the branches of an insertion. Of equal values the first goes first.
inline void RankSort(const WideKey* values, std::size_t count, WideKey* target) {
    for (std::size_t index = 0; index < count; ++index) {
        std::size_t rank = 0;
        for (std::size_t other = 0; other < index; ++other) {
            rank += static_cast<std::size_t>(!(values[index] < values[other]));
        }
        for (std::size_t other = index + 1; other < count; ++other) {
            rank += static_cast<std::size_t>(values[other] < values[index]);
        }
        target[rank] = values[index];
    }
}

// Sorts `count` values at `values` into `target`, which is `values` or `room`, as many values
// that it merges between. Each round of merges moves the values to the other of the two, so the
// sorting networks write where the last round then ends in `target`, and no copy is left for the
// end.
inline void MergeSort(WideKey* const values, WideKey* const room, std::size_t count,
                      WideKey* const target) {
    constexpr std::size_t kMostToRank = 16;
    if (count <= kMostToRank) {
        // Ranked values are written elsewhere than they are read from.
        if (target == values) std::copy(values, values + count, room);
        RankSort(target == values ? room : values, count, target);
        return;
    }
    constexpr std::size_t kNetworkWidth = 4;
    std::size_t rounds = 0;
    for (std::size_t width = kNetworkWidth; width < count; width *= 2) ++rounds;
    WideKey* from = rounds % 2 == 0 ? target : (target == values ? room : values);
    WideKey* to = from == values ? room : values;
    // The values of one network, in the place it sorts them in.
    const auto bring = [&](std::size_t start, std::size_t length) {
        if (from != values) std::copy(values + start, values + start + length, from + start);
        return from + start;
    };
    std::size_t start = 0;
    for (; start + kNetworkWidth <= count; start += kNetworkWidth) {
        WideKey* four = bring(start, kNetworkWidth);
        OrderPair(four[0], four[1]);
        OrderPair(four[2], four[3]);
        OrderPair(four[0], four[2]);
        OrderPair(four[1], four[3]);
        OrderPair(four[1], four[2]);
    }
    // The last one to three values, by the network for three.
    WideKey* const rest = bring(start, count - start);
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
}

}  // namespace detail

/// Sorts `values` in ascending order with `spare` (as many values) as room to work in: into
/// buckets by their first byte when they are many, then each bucket by sorting networks of four
/// and merges that pick each next value by a conditional move rather than by a branch, or, when
/// it holds only a handful, by comparing each value with every other.
inline void SortWithoutBranches(std::span<WideKey> values, std::span<WideKey> spare) {
    // Fewer values than this sort faster than their buckets are counted.
    constexpr std::size_t kFewestForBuckets = 64;
    if (values.size() < kFewestForBuckets) {
        detail::MergeSort(values.data(), spare.data(), values.size(), values.data());
        return;
    }
    constexpr int kByteShift = 56;
    // Only the buckets between the lowest first byte and the highest are counted up and sorted.
    std::array<std::size_t, 257> bucketStarts{};
    std::size_t lowest = 255;
    std::size_t highest = 0;
    for (const WideKey& value : values) {
        const auto byte = static_cast<std::size_t>(value.high >> kByteShift);
        ++bucketStarts[byte + 1];
        lowest = std::min(lowest, byte);
        highest = std::max(highest, byte);
    }
    for (std::size_t bucket = lowest + 1; bucket <= highest + 1; ++bucket) {
        bucketStarts[bucket] += bucketStarts[bucket - 1];
    }
    std::array<std::size_t, 256> next;
    std::copy(bucketStarts.begin() + lowest, bucketStarts.begin() + highest + 1,
              next.begin() + lowest);
    for (const WideKey& value : values) spare[next[value.high >> kByteShift]++] = value;
    // Each bucket is sorted from `spare` back into its place in `values`.
    for (std::size_t bucket = lowest; bucket <= highest; ++bucket) {
        const std::size_t start = bucketStarts[bucket];
        const std::size_t count = bucketStarts[bucket + 1] - start;
        WideKey* const place = values.data() + start;
        if (count != 0) detail::MergeSort(spare.data() + start, place, count, place);
    }
}

}  // namespace kobrana
