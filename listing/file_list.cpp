#include "file_list.h"

#include <cstring>

namespace kobrana {

void FileList::append(std::string_view directory, std::string_view name) {
    if (directories_.empty() || text(directories_.back()) != directory) {
        directories_.push_back(texts_.store(directory));
    }
    entries_.push_back({static_cast<std::uint32_t>(directories_.size() - 1), texts_.store(name)});
}

std::size_t FileList::appendRun(std::string_view directory, TextSpan names, std::size_t count) {
    if (count == 0) return 0;
    directories_.push_back(texts_.store(directory));
    const auto directoryIndex = static_cast<std::uint32_t>(directories_.size() - 1);
    const std::string_view all = text(names);
    std::size_t offset = 0;
    for (std::size_t file = 0; file < count; ++file) {
        const void* end = std::memchr(all.data() + offset, '\0', all.size() - offset);
        const std::size_t length = static_cast<const char*>(end) - all.data() - offset;
        entries_.push_back({directoryIndex,
                            {names.block, static_cast<std::uint32_t>(names.offset + offset),
                             static_cast<std::uint32_t>(length)}});
        offset += length + 1;
    }
    return offset;
}

std::string FileList::path(std::size_t index) const {
    const Entry& entry = entries_[index];
    std::string whole(text(directories_[entry.directory]));
    whole.append(text(entry.name));
    return whole;
}

}  // namespace kobrana
