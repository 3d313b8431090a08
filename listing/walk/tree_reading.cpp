#include "listing/walk/tree_reading.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "listing/walk/concurrent_identity_table.h"
#include "listing/walk/descriptor_gate.h"
#include "listing/walk/kept_open_directories.h"
#include "listing/walk/pseudo_file_systems.h"
#include "listing/walk/sorted_entries.h"
#include "listing/walk/stable_blocks.h"

namespace kobrana {
namespace {

using NodeState = DirectoryNode::State;

// A directory is opened from the nearest directory above it still open, by the names between,
// in pieces short enough for any lookup and passing few enough links for the kernel to follow
// them all.
constexpr std::size_t kPieceBytes = 2048;
constexpr std::size_t kPieceLinks = 8;
// Directories kept open for their subdirectories waiting in the pool, per worker, beyond the two
// each worker holds while it reads.
constexpr std::size_t kKeptOpenPerWorker = 2;
// How often the caller looks whether the directory it lists next has been read: seldom enough
// that on few processors its looks take little time from the workers, and often enough that the
// listing keeps up with the reading (the last worker to finish wakes it in any case).
constexpr std::chrono::milliseconds kNodeLookInterval(8);
// How far down the pool the caller looks for the directories it lists next, to have them read
// first, and how many it looks for: enough for every worker.
constexpr std::size_t kAwaitedSearchDepth = 256;
constexpr std::size_t kFrontLength = 16;
// How far the caller looks up the tree for the directories listed next.
constexpr std::size_t kFrontLevels = 16;
// More workers than any machine has processors for; a node keeps its worker's number in 16 bits.
constexpr std::size_t kMostWorkers = 1024;
// Once stopped, the window waits no longer than this for a worker held in a read.
constexpr std::chrono::milliseconds kStoppedWorkerWait(100);

// One directory alone is read by one worker.
std::size_t WorkersFor(bool wholeTree, std::size_t threads) {
    return wholeTree ? std::clamp<std::size_t>(threads, 1, kMostWorkers) : 1;
}

// Opens `relativePath` below `from` one name at a time, for a path whose links are too many for
// one lookup. `onMount` stays true only while each open stays on the mount it was made from.
std::optional<OpenDirectory> OpenNameByName(const OpenDirectory& from,
                                            const std::string& relativePath, bool& onMount) {
    std::optional<OpenDirectory> current;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(relativePath.find('/', start), relativePath.size());
        const std::string name = relativePath.substr(start, end - start);
        current = (current ? *current : from).openBelow(name);
        if (!current) return current;
        onMount = onMount && current->staysOnMountOpenedFrom();
        if (end == relativePath.size()) return current;
        start = end + 1;
    }
}

std::optional<OpenDirectory> OpenPiece(const OpenDirectory& from, const std::string& piece,
                                       bool& onMount) {
    std::optional<OpenDirectory> opened = from.openBelow(piece);
    if (!opened && OpenDirectory::lastOpenFailure() == OpenFailure::TooManyLinks) {
        return OpenNameByName(from, piece, onMount);
    }
    if (opened) onMount = onMount && opened->staysOnMountOpenedFrom();
    return opened;
}

// Whether `node` is the same directory as one it was reached from, as a bind mount can make it.
bool ComesBackOntoItsDescent(const DirectoryNode& node) {
    for (const DirectoryNode* above = node.parent; above != nullptr; above = above->parent) {
        if (above->identity == node.identity) return true;
    }
    return false;
}

using SharedDirectory = KeptOpenDirectories::Shared;

// The directories still waiting that the listing comes to next after `node`: `node`, then the
// subdirectories after it in its parent, then those after the parent in the grandparent, and so
// on, as far as a short look finds them.
class ListingFront {
  public:
    explicit ListingFront(const DirectoryNode& node) {
        nodes_[count_++] = &node;
        std::size_t levels = 0;
        for (const DirectoryNode* at = &node;
             at->parent != nullptr && levels < kFrontLevels && count_ < kFrontLength;
             at = at->parent, ++levels) {
            // Siblings lie side by side, so those after `at` follow it.
            const std::span<DirectoryNode> siblings = at->parent->subdirectories();
            const auto end = siblings.data() + siblings.size();
            for (const DirectoryNode* next = at + 1; next != end && count_ < kFrontLength; ++next) {
                if (next->state == NodeState::Waiting) nodes_[count_++] = next;
            }
        }
    }

    /// Where `node` stands in the front, or kFrontLength when not in it.
    std::size_t rank(const DirectoryNode* node) const {
        const auto end = nodes_.begin() + static_cast<std::ptrdiff_t>(count_);
        const auto at = std::find(nodes_.begin(), end, node);
        return at == end ? kFrontLength : static_cast<std::size_t>(at - nodes_.begin());
    }

  private:
    std::array<const DirectoryNode*, kFrontLength> nodes_{};
    std::size_t count_ = 0;
};

// Moves the front's nodes among the top `depth` of `pool` to its top, the first of them last, and
// leaves the others in their order.
void PutFrontOnTop(std::vector<DirectoryNode*>& pool, const ListingFront& front,
                   std::size_t depth) {
    std::array<DirectoryNode*, kFrontLength> found{};
    std::size_t foundCount = 0;
    auto kept = pool.end() - static_cast<std::ptrdiff_t>(std::min(pool.size(), depth));
    for (auto at = kept; at != pool.end(); ++at) {
        if (front.rank(*at) < kFrontLength) {
            found[foundCount++] = *at;
        } else {
            *kept++ = *at;
        }
    }
    std::sort(found.begin(), found.begin() + foundCount,
              [&front](const DirectoryNode* a, const DirectoryNode* b) {
                  return front.rank(a) > front.rank(b);
              });
    std::copy(found.begin(), found.begin() + foundCount, kept);
}

// The nearest directory above a waiting one that is still open, to open it from.
struct Anchor {
    SharedDirectory directory;
    const DirectoryNode* node;
};

// Opens `node` by the names from the anchor down to it; `onMount` says whether no open on the way
// crossed into another mount.
std::optional<OpenDirectory> OpenBelowAnchor(const Anchor& anchor, const DirectoryNode& node,
                                             bool& onMount) {
    onMount = true;
    if (node.parent == anchor.node) {
        return OpenPiece(*anchor.directory, std::string(node.rawName()), onMount);
    }
    std::vector<const DirectoryNode*> descent;
    for (const DirectoryNode* at = &node; at != anchor.node; at = at->parent) descent.push_back(at);
    std::optional<OpenDirectory> directory;
    std::string piece;
    std::size_t links = 0;
    for (auto at = descent.rbegin(); at != descent.rend(); ++at) {
        const DirectoryNode& level = **at;
        if (!piece.empty() &&
            (piece.size() + 1 + level.rawLength > kPieceBytes || links == kPieceLinks)) {
            directory = OpenPiece(directory ? *directory : *anchor.directory, piece, onMount);
            if (!directory) return std::nullopt;
            piece.clear();
            links = 0;
        }
        if (!piece.empty()) piece.push_back('/');
        piece.append(level.rawName());
        links += level.throughLink ? 1 : 0;
    }
    return OpenPiece(directory ? *directory : *anchor.directory, piece, onMount);
}

}  // namespace

struct TreeReading::State {
    // On cache lines of its own, so that workers never contend for one.
    struct alignas(64) Worker {
        StableBlocks<DirectoryNode> nodes;  // the children of the directories it read
        // The subdirectories of the directory being read that the mask does not leave out.
        std::vector<std::uint32_t> subdirectories;
        StableBlocks<char> subdirectoryNames;
        SortedEntries entries;
    };

    State(OpenDirectory chosen, const FileMask& mask, bool wholeTree, std::size_t workers,
          std::size_t sortThreads, std::stop_token stop, NameForm form);

    void work(std::size_t worker);
    void stop();
    bool waitForWorkersToLeave();
    bool stopped() const {
        return stopRequested_.load(std::memory_order_relaxed) || externalStop_.stop_requested();
    }

    DirectoryNode* nextWaiting();
    void finishedOne();
    void leave();
    void readChain(std::size_t worker, DirectoryNode* node);
    DirectoryNode* read(std::size_t worker, DirectoryNode& node, SharedDirectory& directory,
                        bool& onMountAbove);
    void collect(Worker& self, DirectoryNode& node);
    void addSubdirectories(Worker& self, DirectoryNode& node);
    void addWaiting(DirectoryNode& node, std::size_t first, const SharedDirectory& directory);
    SharedDirectory openWaiting(DirectoryNode& node, bool& onMountAbove);
    Anchor anchorFor(const DirectoryNode& node);
    bool claim(DirectoryNode& node);
    void claimRead(const DirectoryNode& node);
    bool listsAsNothing(const DirectoryNode& node, const OpenDirectory& directory) const;
    bool waitForNode(const DirectoryNode& node, std::chrono::milliseconds timeout);

    const FileMask mask_;
    const NameForm form_;
    const bool wholeTree_;
    const std::size_t sortThreads_;
    const std::uint64_t chosenDevice_;
    const std::stop_token externalStop_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> missed_{false};
    std::atomic<bool> outOfMemory_{false};
    DirectoryNode root_;
    std::vector<Worker> workers_;
    const std::shared_ptr<NameStores> names_;
    DescriptorGate gate_;

    std::mutex mutex_;                     // guards the fields below
    std::condition_variable workAdded_;    // for workers waiting for a directory
    std::condition_variable changed_;      // for the caller waiting for a node or the end
    std::vector<DirectoryNode*> waiting_;  // taken from the back: depth first
    std::size_t busy_ = 0;
    std::size_t idle_ = 0;
    std::size_t running_ = 0;

    const SharedDirectory chosen_;
    // Directories kept open while subdirectories waiting in the pool are still to be opened.
    KeptOpenDirectories keptOpen_;

    ConcurrentIdentityTable claimed_;
    // The directories with subdirectories read on a plain descent: to be found by a bind mount
    // that comes back onto them, but never by a link, which would list their subdirectories,
    // whose identities are not all known.
    ConcurrentIdentityTable readPlainly_;
};

TreeReading::State::State(OpenDirectory chosen, const FileMask& mask, bool wholeTree,
                          std::size_t workers, std::size_t sortThreads, std::stop_token stop,
                          NameForm form)
    : mask_(mask),
      form_(form),
      wholeTree_(wholeTree),
      sortThreads_(sortThreads),
      chosenDevice_(chosen.identity().device),
      externalStop_(std::move(stop)),
      workers_(workers),
      names_(std::make_shared<NameStores>(workers)),
      gate_(workers),
      running_(workers),
      chosen_(std::make_shared<const OpenDirectory>(std::move(chosen))),
      keptOpen_(workers * kKeptOpenPerWorker) {
    root_.identity = chosen_->identity();
    root_.plainDescent = true;
    waiting_.push_back(&root_);
}

TreeReading::TreeReading(OpenDirectory chosen, const FileMask& mask, bool wholeTree,
                         std::size_t threads, std::stop_token stop, NameForm form)
    : state_(std::make_shared<State>(std::move(chosen), mask, wholeTree,
                                     WorkersFor(wholeTree, threads), threads, std::move(stop),
                                     form)) {
    const std::size_t workers = state_->workers_.size();
    threads_.reserve(workers);
    try {
        for (std::size_t worker = 0; worker < workers; ++worker) {
            threads_.emplace_back([state = state_, worker] { state->work(worker); });
        }
    } catch (const std::system_error&) {
        // The system gives no more threads: those that started read the tree alone.
        if (threads_.empty()) throw;
        leaveUnstarted(workers);
    } catch (...) {
        leaveUnstarted(workers);
        state_->stop();
        finish();
        throw;
    }
}

// The workers that never started will never leave of their own.
void TreeReading::leaveUnstarted(std::size_t workers) {
    std::lock_guard lock(state_->mutex_);
    state_->running_ -= workers - threads_.size();
}

TreeReading::~TreeReading() {
    stop();
    if (!threads_.empty()) finish();
}

bool TreeReading::waitForNode(const DirectoryNode& node, std::chrono::milliseconds timeout) {
    return state_->waitForNode(node, timeout);
}

void TreeReading::stop() { state_->stop(); }

bool TreeReading::finish() {
    const bool allLeft = state_->waitForWorkersToLeave();
    // A worker held in the kernel keeps its share of the state and ends on its own.
    for (std::thread& thread : threads_) allLeft ? thread.join() : thread.detach();
    threads_.clear();
    return allLeft;
}

bool TreeReading::missedDirectories() const { return state_->missed_.load(); }

bool TreeReading::ranOutOfMemory() const { return state_->outOfMemory_.load(); }

const DirectoryNode& TreeReading::root() const { return state_->root_; }

std::shared_ptr<const NameStores> TreeReading::nameStores() const { return state_->names_; }

void TreeReading::State::stop() {
    stopRequested_.store(true);
    // Taking the lock orders the request before any worker's next look at its condition.
    { std::lock_guard lock(mutex_); }
    workAdded_.notify_all();
    changed_.notify_all();
}

bool TreeReading::State::waitForWorkersToLeave() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return running_ == 0 || stopped(); });
    return changed_.wait_for(lock, kStoppedWorkerWait, [this] { return running_ == 0; });
}

void TreeReading::State::work(std::size_t worker) {
    try {
        while (DirectoryNode* node = nextWaiting()) {
            readChain(worker, node);
            finishedOne();
        }
    } catch (const std::bad_alloc&) {
        // The directory being read stays incomplete, so nothing after it is listed.
        outOfMemory_.store(true);
        stop();
    }
    leave();
}

DirectoryNode* TreeReading::State::nextWaiting() {
    std::unique_lock lock(mutex_);
    ++idle_;
    workAdded_.wait(lock, [this] { return !waiting_.empty() || busy_ == 0 || stopped(); });
    --idle_;
    if (waiting_.empty() || stopped()) return nullptr;
    DirectoryNode* node = waiting_.back();
    waiting_.pop_back();
    ++busy_;
    return node;
}

void TreeReading::State::finishedOne() {
    bool over = false;
    {
        std::lock_guard lock(mutex_);
        --busy_;
        over = busy_ == 0 && waiting_.empty();
    }
    // Every worker may leave, and the caller need not wait for its next look.
    if (over) {
        workAdded_.notify_all();
        changed_.notify_all();
    }
}

void TreeReading::State::leave() {
    {
        std::lock_guard lock(mutex_);
        --running_;
    }
    changed_.notify_all();
}

// A worker goes on into the first subdirectory of what it read, opened from there; the others
// wait in the pool for any worker.
void TreeReading::State::readChain(std::size_t worker, DirectoryNode* node) {
    DescriptorPass pass(gate_);
    SharedDirectory directory;
    bool onMountAbove = false;  // whether `directory` was opened on its parent's mount
    while (node != nullptr) {
        DirectoryNode& reading = *node;
        if (stopped()) {
            reading.state = NodeState::Abandoned;
            return;
        }
        if (!directory) directory = openWaiting(reading, onMountAbove);
        node = directory ? read(worker, reading, directory, onMountAbove) : nullptr;
    }
}

// Reads `directory` into `node` and returns the subdirectory to go on with, its directory then
// opened into `directory`; the other subdirectories wait in the pool. `onMountAbove` says
// whether `directory` was opened on the mount of `node`'s parent, and then the same of the one
// returned.
DirectoryNode* TreeReading::State::read(std::size_t worker, DirectoryNode& node,
                                        SharedDirectory& directory, bool& onMountAbove) {
    const SharedDirectory reading = std::exchange(directory, nullptr);
    // A directory of the chosen tree met for the first time on its own mount is neither on a
    // file system of another kind nor one that its descent comes back onto: what it is need not
    // be asked.
    if (&node != &root_) {
        node.plainDescent = node.parent->plainDescent && !node.viaLink && onMountAbove;
    }
    if (!node.plainDescent) {
        node.identity = reading->identity();
        if (listsAsNothing(node, *reading)) {
            node.state = NodeState::Read;
            return nullptr;
        }
    }
    if (!claim(node)) return nullptr;
    Worker& self = workers_[worker];
    // The files to list; their names go straight into the store that the list takes over.
    const KeptFileNames keptFiles{names_->texts[worker], mask_, form_};
    if (!self.entries.read(
            *reading, keptFiles, [this] { return !stopped(); }, sortThreads_)) {
        node.state = NodeState::Abandoned;
        return nullptr;
    }
    collect(self, node);
    // Only a directory with subdirectories can be come back onto, or be found again by a link.
    if (node.plainDescent && !node.subdirectories().empty()) node.identity = reading->identity();
    claimRead(node);
    node.state = NodeState::Read;

    if (node.subdirectories().empty()) return nullptr;
    DirectoryNode& first = node.subdirectories().front();
    std::optional<OpenDirectory> opened = reading->openBelow(std::string(first.rawName()));
    if (!opened && OpenDirectory::lastOpenFailure() == OpenFailure::NoHandlesLeft) {
        addWaiting(node, 0, reading);
        return nullptr;
    }
    addWaiting(node, 1, reading);
    if (!opened) {
        first.state = NodeState::Unreadable;
        return nullptr;
    }
    onMountAbove = opened->staysOnMountOpenedFrom();
    directory = std::make_shared<const OpenDirectory>(std::move(*opened));
    return &first;
}

void TreeReading::State::collect(Worker& self, DirectoryNode& node) {
    self.subdirectories.clear();
    node.store = static_cast<std::uint16_t>(&self - workers_.data());
    // The spans are written once, straight into the blocks the list reads them from.
    const std::size_t fileCount = self.entries.fileCount();
    TextSpan* const files = fileCount == 0 ? nullptr : names_->spans[node.store].room(fileCount);
    self.entries.placeFiles(files, sortThreads_);
    node.fileNames = files;
    node.fileCount = static_cast<std::uint32_t>(fileCount);
    if (wholeTree_) {
        for (std::size_t index = 0; index < self.entries.subdirectoryCount(); ++index) {
            if (!mask_.leavesOutDirectory(self.entries.subdirectory(index).shownName)) {
                self.subdirectories.push_back(static_cast<std::uint32_t>(index));
            }
        }
    }
    addSubdirectories(self, node);
}

// The one place where subdirectory entries become directories to read: side by side, in the
// directory's order.
void TreeReading::State::addSubdirectories(Worker& self, DirectoryNode& node) {
    if (self.subdirectories.empty()) return;
    const std::span<DirectoryNode> children(self.nodes.room(self.subdirectories.size()),
                                            self.subdirectories.size());
    for (std::size_t at = 0; at < children.size(); ++at) {
        const SortedEntries::Subdirectory entry =
            self.entries.subdirectory(self.subdirectories[at]);
        DirectoryNode& child = children[at];
        child.parent = &node;
        child.filesBefore = entry.filesBefore;
        const std::string_view rawName = entry.rawName;
        const std::string_view shownName = entry.shownName;
        child.shownApart = shownName != rawName;
        char* names = self.subdirectoryNames.room(rawName.size() + 1 +
                                                  (child.shownApart ? shownName.size() + 1 : 0));
        *std::copy(rawName.begin(), rawName.end(), names) = '\0';
        if (child.shownApart) {
            *std::copy(shownName.begin(), shownName.end(), names + rawName.size() + 1) = '\0';
        }
        child.names = names;
        child.rawLength = static_cast<std::uint16_t>(rawName.size());
        child.throughLink = entry.kind == EntryKind::LinkToDirectory;
        child.viaLink = node.viaLink || child.throughLink;
    }
    node.setSubdirectories(children);
}

// Keeps `directory` open, while descriptors allow, for the subdirectories from `first` on, and
// puts them in the pool.
void TreeReading::State::addWaiting(DirectoryNode& node, std::size_t first,
                                    const SharedDirectory& directory) {
    const std::span<DirectoryNode> subdirectories = node.subdirectories();
    if (first >= subdirectories.size()) return;
    if (&node != &root_) {
        keptOpen_.keep(node, directory, static_cast<std::uint32_t>(subdirectories.size() - first));
    }
    std::size_t wakes = 0;
    {
        std::lock_guard lock(mutex_);
        // Last in, first out: the earliest subdirectory is taken first.
        for (std::size_t index = subdirectories.size(); index-- > first;) {
            waiting_.push_back(&subdirectories[index]);
        }
        // The worker that adds them comes back for one soon, so a chain of directories stays
        // on one thread rather than waking another at each level.
        wakes = std::min(idle_, waiting_.size() - 1);
    }
    for (; wakes > 0; --wakes) workAdded_.notify_one();
}

// Opens a directory from the pool, waiting for descriptors when others hold them; says in
// `onMountAbove` whether it was opened on its parent's mount.
SharedDirectory TreeReading::State::openWaiting(DirectoryNode& node, bool& onMountAbove) {
    if (&node == &root_) return chosen_;
    Anchor anchor = anchorFor(node);
    bool triedAlone = false;
    for (;;) {
        std::optional<OpenDirectory> directory = OpenBelowAnchor(anchor, node, onMountAbove);
        if (directory) return std::make_shared<const OpenDirectory>(std::move(*directory));
        if (OpenDirectory::lastOpenFailure() != OpenFailure::NoHandlesLeft) {
            node.state = NodeState::Unreadable;
            return nullptr;
        }
        // Out of descriptors: what was kept open is closed, none is kept any more, and the path
        // is taken from the chosen directory, which stays open.
        if (keptOpen_.releaseAll() || anchor.node != &root_) {
            anchor = {chosen_, &root_};
            continue;
        }
        if (gate_.waitForRoom()) {
            triedAlone = false;
            continue;
        }
        // No other worker holds descriptors now, but one may have closed its own since this
        // open failed: only a second failure while alone is final.
        if (!triedAlone) {
            triedAlone = true;
            continue;
        }
        node.state = NodeState::Unopened;
        missed_.store(true);
        return nullptr;
    }
}

// The parent stops being kept open once its last waiting subdirectory is opened from it.
Anchor TreeReading::State::anchorFor(const DirectoryNode& node) {
    if (SharedDirectory parent = keptOpen_.openingOneBelow(*node.parent)) {
        return {std::move(parent), node.parent};
    }
    if (node.parent != &root_) {
        for (const DirectoryNode* at = node.parent->parent; at != &root_; at = at->parent) {
            if (SharedDirectory kept = keptOpen_.find(*at)) return {std::move(kept), at};
        }
    }
    return {chosen_, &root_};
}

// A directory reached through a link and already read elsewhere is not read again: the listing
// lists it from there. A directory reached through no link is read as itself, unless it is the
// same as one it was reached from. A link claims its directory before reading it, so that a
// cycle of links ends at once.
bool TreeReading::State::claim(DirectoryNode& node) {
    if (node.viaLink) {
        const auto [claimant, isFirst] = claimed_.insert(node);
        if (isFirst) return true;
        node.readAs = claimant;
        node.state = NodeState::ReadElsewhere;
        return false;
    }
    // Without a mount point or a link on the way down, the descent is a path in one tree.
    if (node.plainDescent ||
        (claimed_.find(node.identity) == nullptr && readPlainly_.find(node.identity) == nullptr) ||
        !ComesBackOntoItsDescent(node)) {
        return true;
    }
    node.state = NodeState::Read;
    return false;
}

// A directory reached through no link is claimed once read, before its subdirectories are, and
// only when it has some: only a directory with subdirectories can be come back onto, and a link
// that finds its directory unclaimed reads it again, which lists the same. A tree can hold about
// one directory a file, and most have none.
void TreeReading::State::claimRead(const DirectoryNode& node) {
    if (node.viaLink || node.subdirectories().empty()) return;
    (node.plainDescent ? readPlainly_ : claimed_).insert(node);
}

// The node the listing needs next goes to the top of the pool, and the directories listed after
// it below, so that the next workers free take them all. The listing's beginning then keeps up
// with the reading, rather than being left to put together once every directory is read. The
// caller looks at the node every moment rather than being woken for it: on few processors a
// wake-up for each awaited node costs the workers more than the caller gains; only the last
// worker to finish wakes it, so that the listing ends as soon as the reading.
bool TreeReading::State::waitForNode(const DirectoryNode& node, std::chrono::milliseconds timeout) {
    const ListingFront front(node);
    std::unique_lock lock(mutex_);
    PutFrontOnTop(waiting_, front, kAwaitedSearchDepth);
    for (std::chrono::milliseconds waited(0);
         node.state == NodeState::Waiting && !stopped() && waited < timeout;
         waited += kNodeLookInterval) {
        changed_.wait_for(lock, kNodeLookInterval,
                          [&] { return node.state != NodeState::Waiting || stopped(); });
    }
    lock.unlock();
    if (externalStop_.stop_requested()) stop();
    return node.state != NodeState::Waiting;
}

bool TreeReading::State::listsAsNothing(const DirectoryNode& node,
                                        const OpenDirectory& directory) const {
    return ListsAsNothing(directory.identity().device, node.parent->identity.device, chosenDevice_,
                          [&directory] { return directory.isOnPseudoFileSystem(); });
}

}  // namespace kobrana
