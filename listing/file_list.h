#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana {

/// Ordered list of full file paths (UTF-8), filled by the scans and read by the Generate command.
/// Paths are stored back to back in large blocks, so that a million of them cost little more than
/// their text and growing never copies what is already there. The list is only ever appended to,
/// never sorted or de-duplicated.
class FileList {
  public:
    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const FileList* list, std::size_t index) : list_(list), index_(index) {}
        std::string_view operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

      private:
        const FileList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    void append(std::string_view path);
    /// Appends `prefix` followed by `name` as one path, without building it elsewhere first.
    void append(std::string_view prefix, std::string_view name);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::string_view operator[](std::size_t index) const;
    /// Sum of the lengths of all paths, in bytes.
    std::size_t totalBytes() const { return totalBytes_; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

  private:
    struct Entry {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };

    std::vector<std::string> blocks_;
    std::vector<Entry> entries_;
    std::size_t totalBytes_ = 0;
};

}  // namespace kobrana
