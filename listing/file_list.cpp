#include "file_list.h"

#include <cstring>

namespace kobrana {

void FileList::append(std::string_view directory, std::string_view name) {
    const bool sameDirectory = lastAppendedDirectory_ == directories_.size() - 1 &&
                               text(directories_.back().name) == directory;
    if (!sameDirectory) lastAppendedDirectory_ = addDirectory(directory);
    entries_.push_back({lastAppendedDirectory_, texts_.store(name)});
}

std::uint32_t FileList::addDirectory(std::string_view directory) {
    directories_.push_back({kNoParent, 0, texts_.store(directory)});
    return static_cast<std::uint32_t>(directories_.size() - 1);
}

std::uint32_t FileList::addSubdirectory(std::uint32_t parent, std::string_view name) {
    directories_.push_back({parent, directories_[parent].depth + 1, texts_.store(name)});
    return static_cast<std::uint32_t>(directories_.size() - 1);
}

std::size_t FileList::appendRun(std::uint32_t directory, TextSpan names, std::size_t count) {
    const std::string_view all = text(names);
    std::size_t offset = 0;
    for (std::size_t file = 0; file < count; ++file) {
        const void* end = std::memchr(all.data() + offset, '\0', all.size() - offset);
        const std::size_t length = static_cast<const char*>(end) - all.data() - offset;
        entries_.push_back({directory,
                            {names.block, static_cast<std::uint32_t>(names.offset + offset),
                             static_cast<std::uint32_t>(length)}});
        offset += length + 1;
    }
    return offset;
}

std::string FileList::path(std::size_t index) const {
    const Entry& entry = entries_[index];
    DirectoryPath directoryPath(*this);
    directoryPath.moveTo(entry.directory);
    std::string whole = std::move(directoryPath.text());
    whole.append(text(entry.name));
    return whole;
}

void FileList::DirectoryPath::moveTo(std::uint32_t directory) {
    // Climbs from `directory` to the first directory already on the path, then cuts the path
    // back to it and adds the names below it.
    below_.clear();
    std::uint32_t at = directory;
    for (;;) {
        const Directory& level = list_.directories_[at];
        if (level.depth < directories_.size() && directories_[level.depth] == at) break;
        below_.push_back(at);
        if (level.parent == kNoParent) {
            at = kNoParent;
            break;
        }
        at = level.parent;
    }
    const std::size_t kept = at == kNoParent ? 0 : list_.directories_[at].depth + 1;
    directories_.resize(kept);
    lengths_.resize(kept);
    text_.resize(length());
    for (auto level = below_.rbegin(); level != below_.rend(); ++level) {
        text_.append(list_.text(list_.directories_[*level].name));
        directories_.push_back(*level);
        lengths_.push_back(text_.size());
    }
}

}  // namespace kobrana
