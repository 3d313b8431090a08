#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>

namespace kobrana {

/// A growing table of entries in segments that are made once and never move: segment k holds
/// 2^k entries, so `Segments` of them hold 2^Segments - 1. An entry added stays where a reader on
/// another thread finds it while more are added, once its adding happened before the read (as a
/// lock or an atomic count makes it); the table itself never moves, unlike a vector's buffer.
template <typename Entry, std::size_t Segments>
class SegmentTable {
  public:
    const Entry& operator[](std::size_t index) const {
        const auto [segment, offset] = place(index);
        return segments_[segment][offset];
    }
    Entry& operator[](std::size_t index) {
        const auto [segment, offset] = place(index);
        return segments_[segment][offset];
    }
    std::size_t size() const { return size_; }
    static constexpr std::size_t maxSize() { return (std::size_t{1} << Segments) - 1; }

    Entry& push_back(Entry entry) {
        const Place at = place(size_);
        std::unique_ptr<Entry[]>& segment = segments_[at.segment];
        if (!segment) segment = std::make_unique<Entry[]>(std::size_t{1} << at.segment);
        ++size_;
        return segment[at.offset] = std::move(entry);
    }
    /// Gives the entries from `size` on their default value; the segments stay for the entries
    /// added next.
    void truncate(std::size_t size) {
        for (; size_ > size; --size_) (*this)[size_ - 1] = Entry();
    }

  private:
    struct Place {
        std::size_t segment, offset;
    };
    static Place place(std::size_t index) {
        const std::size_t segment = std::bit_width(index + 1) - 1;
        return {segment, index + 1 - (std::size_t{1} << segment)};
    }

    std::array<std::unique_ptr<Entry[]>, Segments> segments_;
    std::size_t size_ = 0;
};

}  // namespace kobrana
