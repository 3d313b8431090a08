#include "file_list.h"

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

// Until adoptStores, a run's block says both its store and its block there.
constexpr unsigned kBlockBits = 24;
constexpr std::uint32_t kBlockMask = (std::uint32_t{1} << kBlockBits) - 1;

void FileList::appendRun(std::uint32_t directory, std::span<const TextSpan> names,
                         std::uint32_t store) {
    for (const TextSpan& name : names) {
        entries_.push_back(
            {directory, {store << kBlockBits | name.block, name.offset, name.length}});
    }
}

void FileList::adoptStores(std::vector<TextStore>& stores, std::size_t first) {
    std::vector<std::uint32_t> shifts;
    for (TextStore& store : stores) shifts.push_back(texts_.takeOver(std::move(store)));
    for (std::size_t index = first; index < entries_.size(); ++index) {
        TextSpan& name = entries_[index].name;
        name.block = shifts[name.block >> kBlockBits] + (name.block & kBlockMask);
    }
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
