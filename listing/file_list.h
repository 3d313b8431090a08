#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_store.h"

namespace kobrana {

/// Ordered list of full file paths (UTF-8), filled by the scans and read by the Generate command.
/// A run of files from one directory keeps that directory only once, and a subdirectory only as
/// its parent and its own name, so a million paths cost little more than their names however
/// deep they lie. The list is only ever appended to, never sorted or de-duplicated.
class FileList {
  public:
    /// Appends the path made of `directory` directly followed by `name`.
    void append(std::string_view directory, std::string_view name);
    void append(std::string_view path) { append({}, path); }

    /// Keeps `directory` (ending with its separator) for the runs of files in it, however many;
    /// returns what appendRun takes.
    std::uint32_t addDirectory(std::string_view directory);
    /// The same for the directory `name` (ending with its separator) inside the directory that
    /// addDirectory or addSubdirectory returned `parent` for.
    std::uint32_t addSubdirectory(std::uint32_t parent, std::string_view name);
    /// Appends one path per name: the directory `addDirectory` returned `directory` for,
    /// directly followed by the name. The names lie in the store numbered `store` of those that
    /// adoptStores hands over later; until then the new paths may not be read.
    void appendRun(std::uint32_t directory, std::span<const TextSpan> names, std::uint32_t store);
    /// Takes over the texts of `stores` without copying them, for the runs appended from entry
    /// `first` on, which the paths there then show.
    void adoptStores(std::vector<TextStore>& stores, std::size_t first);
    /// Drops the paths from `size` on.
    void truncate(std::size_t size) { entries_.resize(size); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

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

    struct Entry {
        std::uint32_t directory;  // index into directories_
        TextSpan name;
    };
    struct Directory {
        std::uint32_t parent;  // kNoParent when `name` is the whole path
        std::uint32_t depth;   // 0 for a whole path
        TextSpan name;
    };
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

    TextStore texts_;
    std::vector<Directory> directories_;
    std::vector<Entry> entries_;
    std::uint32_t lastAppendedDirectory_ = kNoParent;  // the whole path append() added last
};

template <typename Visit>
void FileList::forEachPath(std::size_t first, std::size_t last, Visit&& visit) const {
    DirectoryPath directoryPath(*this);
    std::uint32_t directory = kNoParent;
    for (std::size_t index = first; index < last; ++index) {
        const Entry& entry = entries_[index];
        if (entry.directory != directory) {
            directory = entry.directory;
            directoryPath.moveTo(directory);
        }
        std::string& path = directoryPath.text();
        path.resize(directoryPath.length());
        path.append(text(entry.name));
        visit(std::string_view(path));
    }
}

}  // namespace kobrana
