#include "file_list.h"

#include <cstring>

namespace kobrana {

void FileList::append(std::string_view directory, std::string_view name) {
    const bool sameDirectory = !directories_.empty() && text(directories_.back()) == directory;
    const std::uint32_t directoryIndex = sameDirectory
                                             ? static_cast<std::uint32_t>(directories_.size() - 1)
                                             : addDirectory(directory);
    entries_.push_back({directoryIndex, texts_.store(name)});
}

std::uint32_t FileList::addDirectory(std::string_view directory) {
    directories_.push_back(texts_.store(directory));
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
    std::string whole(text(directories_[entry.directory]));
    whole.append(text(entry.name));
    return whole;
}

}  // namespace kobrana
