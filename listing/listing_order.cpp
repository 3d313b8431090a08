#include "listing_order.h"

#include <cstdint>

#include "block_array.h"
#include "identity_table.h"
#include "path_syntax.h"

namespace kobrana {
namespace {

using State = DirectoryNode::State;

// Between two looks at the stop, also on a long way down or up a deep tree.
constexpr std::size_t kStepsBetweenLooks = 64;

constexpr std::uint32_t kNotListed = UINT32_MAX;

// A directory being listed, at one place of the listing; small, as a deep tree holds many. How
// far a place below the last one has got follows from the entry the next place was entered by.
struct Place {
    const DirectoryNode* entry;                  // its name is unused for the chosen directory
    std::uint32_t listedDirectory = kNotListed;  // kept in the list once, for all its runs
    bool throughLink;  // this place, or one above it, was reached through a link

    const DirectoryNode& contents() const { return entry->contents(); }
};

class ListingOrder {
  public:
    ListingOrder(const std::string& base, FileList& list, const std::function<bool()>& keepGoing,
                 const std::function<bool(const DirectoryNode&)>& awaitRead)
        : base_(base), list_(list), keepGoing_(keepGoing), awaitRead_(awaitRead) {}

    bool append(const DirectoryNode& root);

  private:
    bool isRead(const DirectoryNode& node);
    void listFiles(std::uint32_t until);
    std::uint32_t listedDirectory(std::size_t placeIndex);
    bool keepsGoing() { return ++steps_ % kStepsBetweenLooks != 0 || !keepGoing_ || keepGoing_(); }
    void enter(const DirectoryNode& entry, bool throughLink) {
        places_.push_back({&entry, kNotListed, throughLink});
        onDescent_.insert(entry.contents());
        nextSubdirectory_ = 0;
        filesListed_ = 0;
    }
    void leave() {
        const DirectoryNode& left = *places_.back().entry;
        onDescent_.erase(left.contents().identity);
        places_.pop_back();
        if (places_.empty()) return;
        // The place now last goes on after the subdirectory it had entered.
        const DirectoryNode* siblings = places_.back().contents().subdirectories().data();
        nextSubdirectory_ = static_cast<std::uint32_t>(&left - siblings) + 1;
        filesListed_ = left.filesBefore;
    }

    const std::string& base_;
    FileList& list_;
    const std::function<bool()>& keepGoing_;
    const std::function<bool(const DirectoryNode&)>& awaitRead_;
    BlockArray<Place> places_;
    // How far the last place has got.
    std::uint32_t nextSubdirectory_ = 0;
    std::uint32_t filesListed_ = 0;
    std::string nameWithSeparator_;
    std::size_t steps_ = 0;
    // The contents of places_, each there once, as a directory is never entered below itself.
    IdentityTable onDescent_;
    IdentityTable enteredThroughLinks_;
};

bool ListingOrder::append(const DirectoryNode& root) {
    if (!isRead(root)) return false;
    enter(root, false);
    while (!places_.empty()) {
        if (!keepsGoing()) return false;
        const Place& place = places_.back();
        const DirectoryNode& contents = place.contents();
        if (nextSubdirectory_ == contents.subdirectories().size()) {
            listFiles(contents.fileCount);
            leave();
            continue;
        }
        const DirectoryNode& child = contents.subdirectories()[nextSubdirectory_++];
        listFiles(child.filesBefore);
        if (!isRead(child)) return false;
        if (child.state == State::Unreadable || child.state == State::Unopened ||
            onDescent_.contains(child.contents().identity))
            continue;
        const bool throughLink = place.throughLink || child.throughLink;
        if (throughLink && !enteredThroughLinks_.insert(child).second) continue;
        enter(child, throughLink);
    }
    return !keepGoing_ || keepGoing_();
}

// Adds the directory of a place to the list when its first files are listed, and the places
// above it that have none yet, each as its parent and its name.
std::uint32_t ListingOrder::listedDirectory(std::size_t placeIndex) {
    std::size_t first = placeIndex;
    while (places_[first].listedDirectory == kNotListed && first > 0) --first;
    if (places_[first].listedDirectory == kNotListed) {
        places_[first].listedDirectory = list_.addDirectory(base_);
    }
    for (std::size_t at = first + 1; at <= placeIndex; ++at) {
        nameWithSeparator_.assign(places_[at].entry->shownName());
        nameWithSeparator_.push_back(kPathSeparator);
        places_[at].listedDirectory =
            list_.addSubdirectory(places_[at - 1].listedDirectory, nameWithSeparator_);
    }
    return places_[placeIndex].listedDirectory;
}

// Waits for `node` when it is not read yet; false when it will never be read to the end.
bool ListingOrder::isRead(const DirectoryNode& node) {
    if (node.state == State::Waiting && !(awaitRead_ && awaitRead_(node))) return false;
    const State state = node.state;
    if (state == State::ReadElsewhere) return isRead(*node.readAs);
    return state != State::Waiting && state != State::Abandoned;
}

// Lists the last place's files up to `until`.
void ListingOrder::listFiles(std::uint32_t until) {
    if (until == filesListed_) return;
    const DirectoryNode& contents = places_.back().contents();
    const std::uint32_t directory = listedDirectory(places_.size() - 1);
    list_.appendRun(directory, std::span(contents.fileNames + filesListed_, until - filesListed_),
                    contents.store);
    filesListed_ = until;
}

}  // namespace

bool AppendInListingOrder(const DirectoryNode& root, const std::string& base, FileList& list,
                          const std::function<bool()>& keepGoing,
                          const std::function<bool(const DirectoryNode&)>& awaitRead) {
    return ListingOrder(base, list, keepGoing, awaitRead).append(root);
}

}  // namespace kobrana
