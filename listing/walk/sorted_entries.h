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
#include "listing/text/name_form.h"
#include "listing/walk/branchless_sort.h"
#include "listing/walk/directory_search.h"
#include "listing/walk/text_store.h"

namespace kobrana {

namespace detail {

// Leaves the items a vector grows by unwritten, for a buffer that is written whole before it is
// read: a huge directory's runs then cost no pass to clear them.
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

/// Where SortedEntries::read keeps the names of the files that `mask` accepts, in `form`; the
/// mask and the order always take the shown name.
struct KeptFileNames {
    TextStore& store;
    const FileMask& mask;
    NameForm form = NameForm::Shown;
};

/// The most entries one directory may hold: a directory's counts are 32 bits wide.
inline constexpr std::size_t kMostEntriesPerDirectory = UINT32_MAX;

/// The subdirectories and wanted files of one directory in listing order: by name compared
/// upper-cased, then by the raw bytes, so the order is alphabetical and the same on every run.
class SortedEntries {
  public:
    /// A directory of more than `mostEntries` entries ends its read with std::bad_alloc.
    explicit SortedEntries(std::size_t mostEntries = kMostEntriesPerDirectory)
        : mostEntries_(mostEntries) {}

    /// Reads every entry of `directory` and sorts them, in place of what it held before, on a
    /// second thread while it reads a large one, when `threads` allows. The
    /// files `keptFiles` does not want are left out; the names of the others are kept there.
    /// Asks `keepReading()` every few thousand entries; when that says no, the read ends unsorted
    /// and returns false. A directory of more entries than allowed throws std::bad_alloc.
    bool read(const OpenDirectory& directory, const KeptFileNames& keptFiles,
              const std::function<bool()>& keepReading, std::size_t threads = 1);

    /// How many of the entries are files.
    std::size_t fileCount() const { return fileCount_; }
    /// Writes where the files' names were kept, in listing order, to `files` (fileCount() of
    /// them), on up to `threads` threads when they are many, and where each subdirectory sorts
    /// among them. Once after each complete read, before the subdirectories are looked at.
    void placeFiles(TextSpan* files, std::size_t threads = 1);

    struct Subdirectory {
        std::string_view rawName;    ///< in the file system's bytes, to open it by
        std::string_view shownName;  ///< as UTF-8, each byte that is not UTF-8 shown as U+FFFD
        EntryKind kind;
        std::uint32_t filesBefore;  ///< how many files sort before it
    };
    std::size_t subdirectoryCount() const { return subdirectories_.size(); }
    /// The subdirectory `index` in listing order.
    Subdirectory subdirectory(std::size_t index) const {
        const auto [entryIndex, filesBefore] = subdirectories_[index];
        const Entry& entry = entries_[entryIndex];
        return {{entry.raw, entry.rawLength},
                {entry.shown, entry.shownLength},
                entry.kind,
                filesBefore};
    }

  private:
    // Most names are files whose name is their own key: their ASCII letters upper-cased as they
    // are compared is all the sort needs, and the name is its raw bytes. Those are read in
    // batches that are sorted at once, while they are in the cache, into sorted runs of their
    // kept names; the runs are merged once the directory is read. Every other entry (a
    // subdirectory, or a name with a key or raw bytes of its own) is kept whole here, and these
    // are sorted together at the end as one run more.
    struct Entry {
        const char* raw;
        const char* shown;
        const char* key;
        std::uint32_t rawLength, shownLength, keyLength;
        TextSpan kept;  // of a file's shown name
        EntryKind kind;
    };
    struct BatchName {
        std::uint32_t offset;  // in the batch's text
        std::uint32_t length;
    };
    struct Batch {
        std::string text;  // the names, one after the other
        std::vector<BatchName> names;
        // By name, the first 16 bytes of its key, upper-cased and big-endian, with its index in
        // place of the last bits: they settle most comparisons without a look at the text.
        std::vector<WideKey> keys;
        std::vector<WideKey> spare;  // for the sort to merge into

        void clear() {
            text.clear();
            names.clear();
            keys.clear();
        }
    };
    struct Run {
        std::size_t first, size;  // in runNames_
    };
    class Merge;
    class BatchKeeper;

    // `rawName` is followed by slack, as forEachEntry gives it.
    // Returns true when the batch is full.
    bool add(std::string_view rawName, EntryKind kind, const KeptFileNames& keptFiles);
    void keepBatch(Batch& batch, TextStore& store);
    void sortEntries();
    bool entryComesBefore(std::uint32_t a, std::uint32_t b, std::size_t from) const;

    const std::size_t mostEntries_;
    TextStore* keptStore_ = nullptr;

    Batch batch_;  // being filled
    std::vector<TextSpan, detail::UnclearedAllocator<TextSpan>> runNames_;
    std::vector<Run> runs_;

    // The names not kept in the caller's store: of subdirectories, and raw names and keys that
    // are not the shown name.
    TextStore names_;
    std::vector<Entry> entries_;
    std::vector<WideKey> packed_;  // by entry, as batchKeys_
    std::vector<WideKey> spare_;
    std::vector<std::uint32_t> order_;  // the entries in listing order
    // In listing order, each subdirectory's entry and the files before it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subdirectories_;
    std::size_t fileCount_ = 0;
    std::string invalidNameText_;
    std::string upperNameText_;
};

}  // namespace kobrana
