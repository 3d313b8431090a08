#include "tree_reading.h"

#include <algorithm>
#include <utility>

#include "pseudo_file_systems.h"

namespace kobrana {
namespace {

// A directory waiting in the pool is opened by its path below the chosen directory, in pieces
// short enough for any lookup and passing few enough links for the kernel to follow them all.
constexpr std::size_t kPieceBytes = 2048;
constexpr std::size_t kPieceLinks = 8;

// Opens `relativePath` below `from` one name at a time, for a path whose links are too many for
// one lookup.
std::optional<OpenDirectory> OpenNameByName(const OpenDirectory& from,
                                            const std::string& relativePath) {
    std::optional<OpenDirectory> current;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(relativePath.find('/', start), relativePath.size());
        const std::string name = relativePath.substr(start, end - start);
        current = (current ? *current : from).openBelow(name);
        if (!current || end == relativePath.size()) return current;
        start = end + 1;
    }
}

std::optional<OpenDirectory> OpenPiece(const OpenDirectory& from, const std::string& piece) {
    std::optional<OpenDirectory> opened = from.openBelow(piece);
    if (!opened && OpenDirectory::lastOpenFailure() == OpenFailure::TooManyLinks) {
        return OpenNameByName(from, piece);
    }
    return opened;
}

}  // namespace

TreeReading::TreeReading(const OpenDirectory& chosen, const FileMask& mask, bool wholeTree,
                         std::size_t threads, std::stop_token stop)
    : chosen_(chosen),
      mask_(mask),
      wholeTree_(wholeTree),
      workers_(std::max<std::size_t>(threads, 1)),
      nameStores_(workers_.size()),
      gate_(workers_.size()),
      stopWhenAsked_(std::move(stop), [this] { this->stop(); }) {
    root_.identity = chosen.identity();
    waiting_.push_back(&root_);
    threads_.reserve(workers_.size());
    for (std::size_t worker = 0; worker < workers_.size(); ++worker) {
        threads_.emplace_back([this, worker] { work(worker); });
    }
}

TreeReading::~TreeReading() {
    stop();
    join();
}

bool TreeReading::waitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return over_ || stopped(); });
}

void TreeReading::stop() {
    stop_.request_stop();
    // Taking the lock orders the request before any worker's next look at its condition.
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

void TreeReading::join() {
    for (std::jthread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void TreeReading::work(std::size_t worker) {
    while (DirectoryNode* node = nextWaiting()) {
        DescriptorPass pass(gate_);
        // A worker goes on into the first subdirectory of what it read, opened from there; the
        // others wait in the pool for any worker.
        std::optional<OpenDirectory> handedOn;
        while (node != nullptr) {
            if (stopped()) {
                node->state = DirectoryNode::State::Abandoned;
                break;
            }
            if (node == &root_) {
                node = read(worker, *node, chosen_, handedOn);
                continue;
            }
            const std::optional<OpenDirectory> directory =
                handedOn ? std::exchange(handedOn, std::nullopt) : openMakingRoom(*node);
            if (!directory) {
                node->state = DirectoryNode::State::Unreadable;
                break;
            }
            node = read(worker, *node, *directory, handedOn);
        }
        finishedOne();
    }
}

// When the process has no descriptors left, other workers still close theirs.
std::optional<OpenDirectory> TreeReading::openMakingRoom(const DirectoryNode& node) {
    for (;;) {
        std::optional<OpenDirectory> directory = openByPath(node);
        if (directory || OpenDirectory::lastOpenFailure() != OpenFailure::NoHandlesLeft ||
            !gate_.waitForRoom()) {
            return directory;
        }
    }
}

DirectoryNode* TreeReading::nextWaiting() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_.empty() || busy_ == 0 || stopped(); });
    if (waiting_.empty() || stopped()) return nullptr;
    DirectoryNode* node = waiting_.back();
    waiting_.pop_back();
    ++busy_;
    return node;
}

void TreeReading::finishedOne() {
    bool notify = false;
    {
        std::lock_guard lock(mutex_);
        --busy_;
        if (busy_ == 0 && waiting_.empty()) over_ = notify = true;
    }
    if (notify) changed_.notify_all();
}

void TreeReading::addWaiting(const std::vector<DirectoryNode::Subdirectory>& subdirectories,
                             std::size_t first) {
    if (first >= subdirectories.size()) return;
    {
        std::lock_guard lock(mutex_);
        // Last in, first out: the earliest subdirectory is taken first.
        for (std::size_t index = subdirectories.size(); index-- > first;) {
            waiting_.push_back(subdirectories[index].node);
        }
    }
    changed_.notify_all();
}

// Joins the names from the chosen directory down to `node`, then opens them piece by piece.
std::optional<OpenDirectory> TreeReading::openByPath(const DirectoryNode& node) {
    std::vector<const DirectoryNode*> descent;
    for (const DirectoryNode* at = &node; at->parent != nullptr; at = at->parent) {
        descent.push_back(at);
    }
    std::optional<OpenDirectory> anchor;
    std::string piece;
    std::size_t links = 0;
    for (auto at = descent.rbegin(); at != descent.rend(); ++at) {
        const DirectoryNode& level = **at;
        if (!piece.empty() &&
            (piece.size() + 1 + level.rawName.size() > kPieceBytes || links == kPieceLinks)) {
            anchor = OpenPiece(anchor ? *anchor : chosen_, piece);
            if (!anchor) return std::nullopt;
            piece.clear();
            links = 0;
        }
        if (!piece.empty()) piece.push_back('/');
        piece.append(level.rawName);
        links += level.throughLink ? 1 : 0;
    }
    return OpenPiece(anchor ? *anchor : chosen_, piece);
}

// Reads `directory` into `node` and returns the subdirectory to go on with, opened into
// `firstSubdirectory` when it could be; the other subdirectories wait in the pool.
DirectoryNode* TreeReading::read(std::size_t worker, DirectoryNode& node,
                                 const OpenDirectory& directory,
                                 std::optional<OpenDirectory>& firstSubdirectory) {
    node.identity = directory.identity();
    if (&node != &root_ && listsAsNothing(node, directory)) {
        node.state = DirectoryNode::State::Read;
        return nullptr;
    }
    if (!claim(node)) return nullptr;
    Worker& self = workers_[worker];
    if (!self.entries.read(directory, [this] { return !stopped(); })) {
        node.state = DirectoryNode::State::Abandoned;
        return nullptr;
    }
    self.names.clear();
    std::uint32_t files = 0;
    for (std::size_t index = 0; index < self.entries.size(); ++index) {
        const EntryKind kind = self.entries.kind(index);
        const std::string_view shownName = self.entries.shownName(index);
        if (kind == EntryKind::File) {
            if (!mask_.matches(shownName)) continue;
            self.names.append(shownName);
            self.names.push_back('\0');
            ++files;
        } else if (wholeTree_ && !mask_.leavesOutDirectory(shownName)) {
            DirectoryNode& child = self.nodes.emplace_back();
            child.parent = &node;
            child.rawName = self.entries.rawName(index);
            child.shownName = shownName;
            child.throughLink = kind == EntryKind::LinkToDirectory;
            node.subdirectories.push_back({files, &child});
        }
    }
    node.store = static_cast<std::uint32_t>(worker);
    node.fileNames = nameStores_[worker].store(self.names);
    node.fileCount = files;
    filesFound_.fetch_add(files, std::memory_order_relaxed);
    node.state = DirectoryNode::State::Read;

    if (node.subdirectories.empty()) return nullptr;
    DirectoryNode& first = *node.subdirectories.front().node;
    firstSubdirectory = directory.openBelow(first.rawName);
    if (!firstSubdirectory && OpenDirectory::lastOpenFailure() == OpenFailure::NoHandlesLeft) {
        addWaiting(node.subdirectories, 0);
        return nullptr;
    }
    addWaiting(node.subdirectories, 1);
    if (!firstSubdirectory) {
        first.state = DirectoryNode::State::Unreadable;
        return nullptr;
    }
    return &first;
}

// A directory already read elsewhere is not read again: the listing lists it from there.
bool TreeReading::claim(DirectoryNode& node) {
    std::lock_guard lock(claimMutex_);
    const auto [claimant, isFirst] = claimed_.try_emplace(node.identity, &node);
    if (isFirst) return true;
    node.readAs = claimant->second;
    node.state = DirectoryNode::State::ReadElsewhere;
    return false;
}

bool TreeReading::listsAsNothing(const DirectoryNode& node, const OpenDirectory& directory) const {
    return ListsAsNothing(directory.identity().device, node.parent->identity.device,
                          chosen_.identity().device,
                          [&directory] { return directory.isOnPseudoFileSystem(); });
}

}  // namespace kobrana
