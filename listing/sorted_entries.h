#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "directory_search.h"
#include "text_store.h"

namespace kobrana {

namespace detail {

// Leaves the items a vector grows by unwritten, for a buffer that is written whole before it is
// read: a huge directory's second buffer to merge into then costs no pass to clear it.
template <typename Item>
struct UnclearedAllocator : std::allocator<Item> {
    template <typename Other>
    struct rebind {
        using other = UnclearedAllocator<Other>;
    };
    UnclearedAllocator() = default;
    template <typename Other>
    UnclearedAllocator(const UnclearedAllocator<Other>&) noexcept {}

    template <typename Made, typename... Arguments>
    void construct(Made* at, Arguments&&... arguments) {
        if constexpr (sizeof...(Arguments) == 0) {
            ::new (static_cast<void*>(at)) Made;
        } else {
            ::new (static_cast<void*>(at)) Made(std::forward<Arguments>(arguments)...);
        }
    }
};

}  // namespace detail

/// Where SortedEntries::read keeps the names of the files that `wanted` accepts, as it meets them
/// in the file system's order: in listing order they would be read from all over memory.
struct KeptFileNames {
    TextStore& store;
    const std::function<bool(std::string_view shownName)>& wanted;
};

/// The entries of one directory in listing order: by name compared upper-cased, then by the raw
/// bytes, so the order is alphabetical and the same on every run. All names share one buffer.
class SortedEntries {
  public:
    /// Reads every entry of `directory` and sorts them, in place of what it held before, on up to
    /// `sortThreads` threads when they are many. Asks `keepReading()` every few thousand
    /// entries; when that says no, the read ends unsorted and returns false.
    /// With `keptFiles`, the files' names it wants are kept there too.
    bool read(const OpenDirectory& directory, const std::function<bool()>& keepReading,
              std::size_t sortThreads = 1, const KeptFileNames* keptFiles = nullptr);

    std::size_t size() const { return entries_.size(); }
    /// The name in the file system's bytes, to open the entry by.
    std::string_view rawName(std::size_t index) const {
        return view(entries_[index].raw, entries_[index].rawLength);
    }
    /// The name as UTF-8 text, each byte that is not well-formed UTF-8 shown as U+FFFD.
    std::string_view shownName(std::size_t index) const {
        return view(entries_[index].shown, entries_[index].shownLength);
    }
    EntryKind kind(std::size_t index) const { return entries_[index].kind; }
    /// Where the shown name of a file was kept; nothing when it was not wanted or not kept.
    std::optional<TextSpan> keptName(std::size_t index) const {
        const Entry& entry = entries_[index];
        if (entry.keptBlock == kNotKept) return std::nullopt;
        return TextSpan{entry.keptBlock, entry.keptOffset, entry.shownLength};
    }

  private:
    // The sort key is the name upper-cased. A name that only upper-casing its ASCII letters
    // changes is its own key, upper-cased as it is compared; only other names keep an upper-cased
    // copy, which that comparison leaves as it is.
    struct Entry {
        // The key's first 16 bytes, upper-cased and big-endian: they settle most comparisons
        // without a look into the text, which a huge directory holds far from the cache.
        std::uint64_t keyPrefix[2];
        std::uint32_t raw, rawLength;
        std::uint32_t shown, shownLength;
        std::uint32_t key, keyLength;
        std::uint32_t keptBlock, keptOffset;
        EntryKind kind;
    };
    using Entries = std::vector<Entry, detail::UnclearedAllocator<Entry>>;
    static constexpr std::uint32_t kNotKept = UINT32_MAX;

    std::string_view view(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(text_).substr(offset, length);
    }
    void add(std::string_view rawName, EntryKind kind, const KeptFileNames* keptFiles);
    bool comesBefore(const Entry& a, const Entry& b) const;
    void sort(std::size_t threads);

    std::string text_;
    Entries entries_;
    std::string invalidNameText_;
};

}  // namespace kobrana
