/*
 * Stores a long list of paths as runs, each a first index, a store number, a pointer to
 * consecutive name spans and a directory index. Adding files writes texts and runs first and only
 * then publishes the new counts, which readers on other threads go by. Reading finds the run by
 * binary search, rebuilds its directory by climbing parent links, and adds the file name.
 */
#include "listing/walk/file_list.h"

#include <algorithm>

namespace kobrana {

void FileList::append(std::string_view directory, std::string_view name) {
    // Only the directory added last is compared, so a/, b/, a/ in turn makes three entries.
    const bool sameDirectory = lastAppendedDirectory_ == directories_.size() - 1 &&
                               text(directories_.back().name) == directory;
    if (!sameDirectory) lastAppendedDirectory_ = addDirectory(directory);
    TextSpan* span = ownSpans_.room(1);
    *span = texts_.store(name);
    const std::size_t size = size_.load(std::memory_order_relaxed);
    // Names appended one by one to the same directory make one run while their spans follow on.
    if (!runs_.empty()) {
        const Run& last = runs_.back();
        // With first 10 and size 13, the new span must lie at names + 3; otherwise indexing from
        // the run's start would miss it, and a new run begins.
        if (last.store == kOwnTexts && last.directory == lastAppendedDirectory_ &&
            last.names + (size - last.first) == span) {
            publish(1);
            return;
        }
    }
    runs_.push_back({size, kOwnTexts, span, lastAppendedDirectory_});
    publish(1);
}

void FileList::publish(std::size_t paths) {
    // The run count goes first: a reader that sees the new size must also find the run holding its
    // last path.
    publishedRuns_.store(runs_.size(), std::memory_order_release);
    size_.store(size_.load(std::memory_order_relaxed) + paths, std::memory_order_release);
}

std::uint32_t FileList::addDirectory(std::string_view directory) {
    directories_.push_back({kNoParent, texts_.store(directory)});
    return static_cast<std::uint32_t>(directories_.size() - 1);
}

std::uint32_t FileList::addSubdirectory(std::uint32_t parent, std::string_view name) {
    directories_.push_back({parent, texts_.store(name)});
    return static_cast<std::uint32_t>(directories_.size() - 1);
}

void FileList::appendRun(std::uint32_t directory, std::span<const TextSpan> names,
                         std::uint32_t store) {
    if (names.empty()) return;
    runs_.push_back({size_.load(std::memory_order_relaxed), store, names.data(), directory});
    publish(names.size());
}

std::uint32_t FileList::shareStores(std::shared_ptr<const NameStores> stores) {
    // Number 0 means the list's own texts, so with three stores held the next is 4, read back as
    // stores_[3].
    const auto first = static_cast<std::uint32_t>(stores_.size() + 1);
    for (const TextStore& store : stores->texts) stores_.push_back(&store);
    // Keeps the texts alive, since stores_ holds bare pointers into them.
    shared_.push_back(std::move(stores));
    return first;
}

std::size_t FileList::runAt(std::size_t index) const {
    // The last run whose first path is at or before `index`.
    std::size_t low = 0;
    // Needs at least one run. With runs starting at 0, 5 and 9, index 7 narrows [0, 3) to [1, 3),
    // then [1, 2): run 1.
    std::size_t high = publishedRuns();
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (runs_[middle].first <= index ? low : high) = middle;
    }
    return low;
}

std::string FileList::path(std::size_t index) const {
    const Run* run = &runs_[runAt(index)];
    DirectoryPath directoryPath(*this);
    directoryPath.moveTo(run->directory);
    std::string whole = std::move(directoryPath.text());
    whole.append(storeOf(*run).text(run->names[index - run->first]));
    return whole;
}

void FileList::DirectoryPath::moveTo(std::uint32_t directory) {
    // Climbs from `directory` to the first directory already on the path, then cuts the path
    // back to it and adds the names below it.
    // A directory is always added after its parent, so the path's directories are in order.
    below_.clear();
    std::size_t kept = 0;
    for (std::uint32_t at = directory; at != kNoParent; at = list_.directories_[at].parent) {
        const auto onPath = std::lower_bound(directories_.begin(), directories_.end(), at);
        if (onPath != directories_.end() && *onPath == at) {
            kept = static_cast<std::size_t>(onPath - directories_.begin()) + 1;
            break;
        }
        below_.push_back(at);
    }
    directories_.resize(kept);
    lengths_.resize(kept);
    // Also cuts off a file name that forEachPath left behind the directory.
    text_.resize(length());
    for (auto level = below_.rbegin(); level != below_.rend(); ++level) {
        text_.append(list_.text(list_.directories_[*level].name));
        directories_.push_back(*level);
        lengths_.push_back(text_.size());
    }
}

}  // namespace kobrana
