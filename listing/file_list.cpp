#include "file_list.h"

#include <algorithm>

namespace kobrana {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

void FileList::append(std::string_view path) { append(path, {}); }

void FileList::append(std::string_view prefix, std::string_view name) {
    const std::size_t length = prefix.size() + name.size();
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < length) {
        blocks_.emplace_back().reserve(std::max(kBlockBytes, length));
    }
    std::string& block = blocks_.back();
    entries_.push_back({static_cast<std::uint32_t>(blocks_.size() - 1),
                        static_cast<std::uint32_t>(block.size()),
                        static_cast<std::uint32_t>(length)});
    block.append(prefix);
    block.append(name);
    totalBytes_ += length;
}

std::string_view FileList::operator[](std::size_t index) const {
    const Entry& entry = entries_[index];
    return std::string_view(blocks_[entry.block]).substr(entry.offset, entry.length);
}

}  // namespace kobrana
