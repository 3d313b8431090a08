#include "directory_walk.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "directory_search.h"
#include "path_syntax.h"
#include "sorted_entries.h"

namespace kobrana {
namespace {

// Far below the usual limit of 1,024, so a deep tree never runs out of descriptors and the
// window keeps some for itself.
constexpr std::size_t kMaxOpenDirectories = 32;

// A directory on the current descent.
struct Level {
    std::optional<OpenDirectory> directory;  // closed while too many are open
    DirectoryIdentity identity;
    std::string rawName;  // its name in the level above
    SortedEntries entries;
    std::size_t next = 0;            // the next entry to list
    std::size_t directoriesEnd = 0;  // one past its last subdirectory entry
    std::size_t pathLength = 0;      // the path up to and including its separator
    bool unreachable = false;        // could not be opened again: skip its subdirectories

    bool hasSubdirectoriesLeft() const { return next < directoriesEnd; }
};

class Walk {
  public:
    Walk(const std::string& directory, FileList& list, const FileMask& mask, WalkDepth depth,
         const ScanProgress& progress, std::stop_token stop)
        : directory_(directory),
          list_(list),
          mask_(mask),
          depth_(depth),
          progress_(progress),
          stop_(std::move(stop)) {}

    ScanOutcome run();

  private:
    void enter(std::string_view rawName, std::string_view shownName);
    void leave();
    void pushLevel(OpenDirectory directory, std::string rawName);
    OpenDirectory* handleOfTop();
    std::optional<OpenDirectory> reopen(std::size_t index);
    template <typename Open>
    std::optional<OpenDirectory> openMakingRoom(std::size_t closable, Open open);
    bool closeShallowest(std::size_t closable);
    void boundOpenDirectories();
    bool isOnDescent(const DirectoryIdentity& identity) const;
    void reportProgress() const {
        if (progress_) progress_(list_.size());
    }

    const std::string& directory_;
    FileList& list_;
    const FileMask& mask_;
    const WalkDepth depth_;
    const ScanProgress& progress_;
    const std::stop_token stop_;
    std::string path_;
    std::vector<Level> levels_;
    std::size_t openCount_ = 0;
    std::size_t maxOpen_ = kMaxOpenDirectories;
};

ScanOutcome Walk::run() {
    std::optional<OpenDirectory> root = OpenDirectory::openPath(directory_);
    if (!root) return ScanOutcome::NotOpened;
    path_ = directory_;
    if (path_.empty() || path_.back() != kPathSeparator) path_.push_back(kPathSeparator);
    pushLevel(std::move(*root), std::string());
    while (!levels_.empty()) {
        if (stop_.stop_requested()) return ScanOutcome::Stopped;
        Level& level = levels_.back();
        if (level.next == level.entries.size()) {
            leave();
            continue;
        }
        const std::size_t index = level.next++;
        const std::string_view shownName = level.entries.shownName(index);
        if (!level.entries.isDirectory(index)) {
            if (mask_.matches(shownName)) list_.append(path_, shownName);
        } else if (depth_ == WalkDepth::WholeTree) {
            enter(level.entries.rawName(index), shownName);
        }
    }
    reportProgress();
    return ScanOutcome::Listed;
}

// The names point into the current level's entries: both are copied before a level is added.
void Walk::enter(std::string_view rawName, std::string_view shownName) {
    OpenDirectory* parent = handleOfTop();
    if (parent == nullptr) return;
    std::string name(rawName);
    std::optional<OpenDirectory> child =
        openMakingRoom(levels_.size() - 1, [&] { return parent->openChild(name); });
    if (!child || isOnDescent(child->identity())) return;
    path_.append(shownName);
    path_.push_back(kPathSeparator);
    pushLevel(std::move(*child), std::move(name));
}

void Walk::leave() {
    Level finished = std::move(levels_.back());
    levels_.pop_back();
    if (finished.directory) --openCount_;
    if (levels_.empty()) return;
    Level& parent = levels_.back();
    path_.resize(parent.pathLength);
    // On the way up, ".." gives back a parent whose descriptor was closed, in one step; it is
    // another directory when the child was reached through a link, hence the check.
    if (!parent.directory && parent.hasSubdirectoriesLeft() && finished.directory) {
        std::optional<OpenDirectory> up = finished.directory->openParent();
        if (up && up->identity() == parent.identity) {
            parent.directory = std::move(up);
            ++openCount_;
        }
    }
}

void Walk::pushLevel(OpenDirectory directory, std::string rawName) {
    Level level;
    level.identity = directory.identity();
    level.rawName = std::move(rawName);
    level.entries.read(directory, [this] { reportProgress(); });
    level.pathLength = path_.size();
    if (depth_ == WalkDepth::WholeTree) {
        level.directoriesEnd = level.entries.size();
        while (level.directoriesEnd > 0 && !level.entries.isDirectory(level.directoriesEnd - 1)) {
            --level.directoriesEnd;
        }
        level.directory = std::move(directory);
        ++openCount_;
    }
    levels_.push_back(std::move(level));
    boundOpenDirectories();
    reportProgress();
}

OpenDirectory* Walk::handleOfTop() {
    Level& top = levels_.back();
    if (top.directory) return &*top.directory;
    if (top.unreachable) return nullptr;
    top.directory = reopen(levels_.size() - 1);
    if (!top.directory) {
        top.unreachable = true;
        return nullptr;
    }
    ++openCount_;
    boundOpenDirectories();
    return &*top.directory;
}

// Opens level `index` again, by name from its nearest open ancestor (or from the starting
// directory's path), checking at every step that it is still the same directory.
std::optional<OpenDirectory> Walk::reopen(std::size_t index) {
    std::size_t first = index;
    while (first > 0 && !levels_[first - 1].directory) --first;
    const std::size_t closable = first == 0 ? 0 : first - 1;
    std::optional<OpenDirectory> current = openMakingRoom(closable, [&] {
        return first == 0 ? OpenDirectory::openPath(directory_)
                          : levels_[first - 1].directory->openChild(levels_[first].rawName);
    });
    for (std::size_t level = first;; ++level) {
        if (!current || current->identity() != levels_[level].identity) return std::nullopt;
        if (level == index) return current;
        current = openMakingRoom(closable,
                                 [&] { return current->openChild(levels_[level + 1].rawName); });
    }
}

// When the process has no descriptors left, closes open directories above level `closable`
// one by one and tries again, and keeps fewer open from then on.
template <typename Open>
std::optional<OpenDirectory> Walk::openMakingRoom(std::size_t closable, Open open) {
    for (;;) {
        std::optional<OpenDirectory> opened = open();
        if (opened || !OpenDirectory::lastOpenRanOutOfHandles() || !closeShallowest(closable)) {
            return opened;
        }
        maxOpen_ = std::max<std::size_t>(openCount_, 1);
    }
}

// The shallowest open directories go first: they are the last to be needed again.
bool Walk::closeShallowest(std::size_t closable) {
    for (std::size_t index = 0; index < closable; ++index) {
        if (levels_[index].directory) {
            levels_[index].directory.reset();
            --openCount_;
            return true;
        }
    }
    return false;
}

void Walk::boundOpenDirectories() {
    while (openCount_ > maxOpen_ && closeShallowest(levels_.size() - 1)) {
    }
}

bool Walk::isOnDescent(const DirectoryIdentity& identity) const {
    return std::any_of(levels_.begin(), levels_.end(),
                       [&](const Level& level) { return level.identity == identity; });
}

}  // namespace

ScanOutcome WalkDirectory(const std::string& directory, FileList& list, const FileMask& mask,
                          WalkDepth depth, const ScanProgress& progress, std::stop_token stop) {
    return Walk(directory, list, mask, depth, progress, std::move(stop)).run();
}

}  // namespace kobrana
