#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/text/name_form.h"
#include "listing/walk/block_array.h"
#include "listing/walk/name_stores.h"
#include "listing/walk/stable_blocks.h"
#include "listing/walk/text_store.h"

namespace kobrana {

/// Ordered list of full file paths (UTF-8), filled by the scans and read by the Generate command.
/// A run of files from one directory keeps that directory only once, and a subdirectory only as
/// its parent and its own name, so a million paths cost little more than their names however
/// deep they lie. A run is kept whole, as the names a scan already holds, so appending one costs
/// the same however many files it holds. The list is only ever appended to, never sorted or
/// de-duplicated. Its paths [0, n) may be read on another thread while more are appended, n
/// being a size() that the reading thread was handed after the appending thread asked it (through
/// a lock, or by asking size() itself): what is appended never moves what is there.
class FileList {
  public:
    /// A list whose paths are in `form`, as the scans that fill it keep them.
    explicit FileList(NameForm form = NameForm::Shown) : form_(form) {}

    NameForm nameForm() const { return form_; }
    /// Appends the path made of `directory` directly followed by `name`.
    void append(std::string_view directory, std::string_view name);
    void append(std::string_view path) { append({}, path); }

    /// Keeps `directory` (ending with its separator) for the runs of files in it, however many;
    /// returns what appendRun takes.
    std::uint32_t addDirectory(std::string_view directory);
    /// The same for the directory `name` (ending with its separator) inside the directory that
    /// addDirectory or addSubdirectory returned `parent` for.
    std::uint32_t addSubdirectory(std::uint32_t parent, std::string_view name);
    /// The directory that `directory` was added in, as addSubdirectory's `parent`.
    std::uint32_t parentOf(std::uint32_t directory) const { return directories_[directory].parent; }
    /// Shares `stores` with the tree reading that fills them, and returns the number that
    /// appendRun takes for the first of them (the next ones follow on).
    std::uint32_t shareStores(std::shared_ptr<const NameStores> stores);
    /// Appends one path per name: the directory `addDirectory` returned `directory` for,
    /// directly followed by the name, which lies in the shared store numbered `store`. The names
    /// must be stored before this call (on this thread, or on another with a happens-before); the
    /// spans are kept where they are, not copied. The new paths may be read at once, while the
    /// reading stores more.
    void appendRun(std::uint32_t directory, std::span<const TextSpan> names, std::uint32_t store);

    std::size_t size() const { return size_.load(std::memory_order_acquire); }
    bool empty() const { return size() == 0; }

    /// The path at `index`.
    std::string path(std::size_t index) const;
    /// Calls `visit(path)` for every path, in order; `path` lasts only for the call.
    template <typename Visit>
    void forEachPath(Visit&& visit) const {
        forEachPath(0, size(), visit);
    }
    /// The same for the paths at [first, last).
    template <typename Visit>
    void forEachPath(std::size_t first, std::size_t last, Visit&& visit) const;

  private:
    static constexpr std::uint32_t kNoParent = UINT32_MAX;
    static constexpr std::uint32_t kOwnTexts = 0;  // the store of what the list copied itself

    // A tree can hold about one run and one directory a file, so a run is packed into 20 bytes
    // and a directory into 12: no list reaches 2^40 paths or 2^24 stores, and a run ends where
    // the next begins.
#pragma pack(push, 4)
    struct Run {
        std::uint64_t first : 40;  // the index of its first path
        std::uint64_t store : 24;  // kOwnTexts, or one more than its index into stores_
        const TextSpan* names;
        std::uint32_t directory;  // index into directories_
    };
    struct Directory {
        std::uint32_t parent;  // kNoParent when `name` is the whole path
        TextSpan name;
    };
#pragma pack(pop)
    // The path of the directory whose files are being visited, grown and cut back as the walk
    // moves between directories, so that a deep one costs only the names that changed.
    class DirectoryPath {
      public:
        explicit DirectoryPath(const FileList& list) : list_(list) {}
        void moveTo(std::uint32_t directory);
        std::string& text() { return text_; }
        std::size_t length() const { return lengths_.empty() ? 0 : lengths_.back(); }

      private:
        const FileList& list_;
        std::string text_;
        std::vector<std::uint32_t> directories_;  // from the whole path down
        std::vector<std::size_t> lengths_;        // of text_ up to each of them
        std::vector<std::uint32_t> below_;
    };

    std::string_view text(const TextSpan& span) const { return texts_.text(span); }
    const TextStore& storeOf(const Run& run) const {
        return run.store == kOwnTexts ? texts_ : *stores_[run.store - 1];
    }
    /// The index of the run holding the path at `index`, which must be below size().
    std::size_t runAt(std::size_t index) const;
    /// One past the index of the last path of the run at `runIndex`.
    std::size_t endOfRun(std::size_t runIndex) const {
        return runIndex + 1 < publishedRuns() ? runs_[runIndex + 1].first : size();
    }
    /// The runs a reader on any thread may look at: all that hold a path below size().
    std::size_t publishedRuns() const { return publishedRuns_.load(std::memory_order_acquire); }
    /// On the appending thread: makes `paths` more paths readable, in the run appended last.
    void publish(std::size_t paths);

    TextStore texts_;
    StableBlocks<TextSpan> ownSpans_;
    std::vector<std::shared_ptr<const NameStores>> shared_;
    BlockArray<const TextStore*> stores_;  // those of shared_, one after the other
    BlockArray<Directory> directories_;
    BlockArray<Run> runs_;
    // Stored last, with release, by the appending thread, so that a reader who loads them with
    // acquire finds every run and path below them written.
    std::atomic<std::size_t> publishedRuns_ = 0;
    std::atomic<std::size_t> size_ = 0;
    NameForm form_;
    std::uint32_t lastAppendedDirectory_ = kNoParent;  // the whole path append() added last
};

template <typename Visit>
void FileList::forEachPath(std::size_t first, std::size_t last, Visit&& visit) const {
    if (first >= last) return;
    DirectoryPath directoryPath(*this);
    std::uint32_t directory = kNoParent;
    for (std::size_t runIndex = runAt(first); first < last; ++runIndex) {
        const Run* run = &runs_[runIndex];
        if (run->directory != directory) {
            directory = run->directory;
            directoryPath.moveTo(directory);
        }
        const TextStore& store = storeOf(*run);
        const std::size_t end = std::min(last, endOfRun(runIndex));
        for (; first < end; ++first) {
            std::string& path = directoryPath.text();
            path.resize(directoryPath.length());
            path.append(store.text(run->names[first - run->first]));
            visit(std::string_view(path));
        }
    }
}

}  // namespace kobrana
