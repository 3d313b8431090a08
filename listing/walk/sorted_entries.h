#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/mask/file_mask.h"
#include "listing/walk/branchless_sort.h"
#include "listing/walk/directory_search.h"
#include "listing/walk/text_store.h"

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

/// Where SortedEntries::read keeps the names of the files that `mask` accepts, as it meets them
/// in the file system's order: in listing order they would be read from all over memory.
struct KeptFileNames {
    TextStore& store;
    const FileMask& mask;
};

/// The subdirectories and wanted files of one directory in listing order: by name compared
/// upper-cased, then by the raw bytes, so the order is alphabetical and the same on every run.
class SortedEntries {
  public:
    /// Reads every entry of `directory` and sorts them, in place of what it held before, on up to
    /// `sortThreads` threads when they are many. The files `keptFiles` does not want are left
    /// out; the names of the others are kept there. Asks `keepReading()` every few thousand
    /// entries; when that says no, the read ends unsorted and returns false.
    bool read(const OpenDirectory& directory, const KeptFileNames& keptFiles,
              const std::function<bool()>& keepReading, std::size_t sortThreads = 1);

    std::size_t size() const { return order_.size(); }
    /// How many of the entries are files.
    std::size_t fileCount() const { return fileCount_; }
    /// The name in the file system's bytes, to open the entry by.
    std::string_view rawName(std::size_t index) const {
        const Entry& entry = at(index);
        return {entry.raw, entry.rawLength};
    }
    /// The name as UTF-8 text, each byte that is not well-formed UTF-8 shown as U+FFFD.
    std::string_view shownName(std::size_t index) const {
        const Entry& entry = at(index);
        return {entry.shown, entry.shownLength};
    }
    EntryKind kind(std::size_t index) const { return at(index).kind; }
    /// Where the shown name of a file was kept.
    TextSpan keptName(std::size_t index) const { return at(index).kept; }

  private:
    // The sort key is the name upper-cased. A name that only upper-casing its ASCII letters
    // changes is its own key, upper-cased as it is compared; only other names keep an upper-cased
    // copy, which that comparison leaves as it is. The sort moves small keys rather than the
    // entries, which stay where they were read.
    struct Entry {
        const char* raw;
        const char* shown;
        const char* key;
        std::uint32_t rawLength, shownLength, keyLength;
        TextSpan kept;  // of a file's shown name
        EntryKind kind;
    };
    // What the sort on several threads moves: with the key's text at hand, as a huge directory
    // holds the entries far from the cache.
    struct SortKey {
        WideKey prefix;
        const char* text;
        std::uint32_t length;
        std::uint32_t entry;
    };
    using Keys = std::vector<SortKey, detail::UnclearedAllocator<SortKey>>;

    const Entry& at(std::size_t index) const { return entries_[order_[index]]; }
    // `rawName` is followed by slack, as forEachEntry gives it.
    void add(std::string_view rawName, EntryKind kind, const KeptFileNames& keptFiles);
    bool comesBefore(const SortKey& a, const SortKey& b) const {
        if (a.prefix.high != b.prefix.high) return a.prefix.high < b.prefix.high;
        if (a.prefix.low != b.prefix.low) return a.prefix.low < b.prefix.low;
        return comesBeforeFrom({a.text, a.length}, a.entry, {b.text, b.length}, b.entry, 16);
    }
    bool comesBeforeFrom(std::string_view keyA, std::uint32_t entryA, std::string_view keyB,
                         std::uint32_t entryB, std::size_t at) const;
    void sort(std::size_t threads);
    void sortOnOneThread();

    // The names not kept in the caller's store: of subdirectories, and raw names and keys that
    // are not the shown name.
    TextStore names_;
    std::vector<Entry, detail::UnclearedAllocator<Entry>> entries_;
    // By entry, the first 16 bytes of its key, upper-cased and big-endian: they settle most
    // comparisons without a look into the text.
    std::vector<WideKey> packed_;
    std::vector<WideKey> spare_;        // for the sort on one thread to merge into
    Keys keys_;                         // for the sort on several threads
    std::vector<std::uint32_t> order_;  // the entries in listing order
    std::size_t fileCount_ = 0;
    std::string invalidNameText_;
    std::string upperNameText_;
};

}  // namespace kobrana
