#include "file_list.h"

#include <algorithm>

namespace kobrana {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

void FileList::append(std::string_view directory, std::string_view name) {
    if (directories_.empty() || text(directories_.back()) != directory) {
        directories_.push_back(store(directory));
    }
    entries_.push_back({static_cast<std::uint32_t>(directories_.size() - 1), store(name)});
    totalBytes_ += directory.size() + name.size();
}

std::string FileList::path(std::size_t index) const {
    const Entry& entry = entries_[index];
    std::string whole(text(directories_[entry.directory]));
    whole.append(text(entry.name));
    return whole;
}

FileList::Span FileList::store(std::string_view text) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
        blocks_.emplace_back().reserve(std::max(kBlockBytes, text.size()));
    }
    std::string& block = blocks_.back();
    const Span span{static_cast<std::uint32_t>(blocks_.size() - 1),
                    static_cast<std::uint32_t>(block.size()),
                    static_cast<std::uint32_t>(text.size())};
    block.append(text);
    return span;
}

}  // namespace kobrana
