#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana {

/// Ordered list of full file paths (UTF-8), filled by the scans and read by the Generate command.
/// A run of files from one directory keeps that directory's path only once, so a million paths
/// cost little more than their names. The list is only ever appended to, never sorted or
/// de-duplicated.
class FileList {
  public:
    /// Appends the path made of `directory` directly followed by `name`.
    void append(std::string_view directory, std::string_view name);
    void append(std::string_view path) { append({}, path); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    /// Sum of the lengths of all paths, in bytes.
    std::size_t totalBytes() const { return totalBytes_; }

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
    // Where a text is kept: storage blocks are never moved once filled.
    struct Span {
        std::uint32_t block;
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct Entry {
        std::uint32_t directory;  // index into directories_
        Span name;
    };

    Span store(std::string_view text);
    std::string_view text(const Span& span) const {
        return std::string_view(blocks_[span.block]).substr(span.offset, span.length);
    }

    std::vector<std::string> blocks_;
    std::vector<Span> directories_;
    std::vector<Entry> entries_;
    std::size_t totalBytes_ = 0;
};

template <typename Visit>
void FileList::forEachPath(std::size_t first, std::size_t last, Visit&& visit) const {
    std::string path;
    std::size_t directoryLength = 0;
    std::uint32_t directory = 0;
    for (std::size_t index = first; index < last; ++index) {
        const Entry& entry = entries_[index];
        if (index == first || entry.directory != directory) {
            directory = entry.directory;
            path.assign(text(directories_[directory]));
            directoryLength = path.size();
        }
        path.resize(directoryLength);
        path.append(text(entry.name));
        visit(std::string_view(path));
    }
}

}  // namespace kobrana
