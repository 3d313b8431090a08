#include "listing/walk/listing_order.h"

#include <cstdint>

#include "listing/text/path_syntax.h"
#include "listing/walk/block_array.h"
#include "listing/walk/identity_table.h"

namespace kobrana {
namespace {

using State = DirectoryNode::State;

// Between two looks at the stop, also on a long way down or up a deep tree.
constexpr std::size_t kStepsBetweenLooks = 64;

constexpr std::size_t kNoPlace = SIZE_MAX;

class ListingOrder {
  public:
    ListingOrder(const std::string& base, FileList& list, const std::function<bool()>& keepGoing,
                 const std::function<bool(const DirectoryNode&)>& awaitRead)
        : base_(base), list_(list), keepGoing_(keepGoing), awaitRead_(awaitRead) {}

    bool append(const DirectoryNode& root);

  private:
    bool isRead(const DirectoryNode& node);
    bool isOnDescent(const DirectoryNode& contents);
    void listFiles(std::uint32_t until);
    bool keepsGoing() { return ++steps_ % kStepsBetweenLooks != 0 || !keepGoing_ || keepGoing_(); }
    bool lastThroughLink() const { return throughLinkFrom_ < places_.size(); }
    void enter(const DirectoryNode& entry, bool throughLink) {
        if (throughLink && !lastThroughLink()) throughLinkFrom_ = places_.size();
        places_.push_back(&entry);
        if (descentKept_) onDescent_.insert(entry.contents());
        nextSubdirectory_ = 0;
        filesListed_ = 0;
    }
    void leave() {
        const DirectoryNode& left = *places_.back();
        if (descentKept_) onDescent_.erase(left.contents().identity);
        if (listedPlaces_ == places_.size()) {
            listedDirectory_ = list_.parentOf(listedDirectory_);
            --listedPlaces_;
        }
        places_.pop_back();
        if (throughLinkFrom_ == places_.size()) throughLinkFrom_ = kNoPlace;
        if (places_.empty()) return;
        // The place now last goes on after the subdirectory it had entered.
        const DirectoryNode* siblings = places_.back()->contents().subdirectories().data();
        nextSubdirectory_ = static_cast<std::uint32_t>(&left - siblings) + 1;
        filesListed_ = left.filesBefore;
    }

    const std::string& base_;
    FileList& list_;
    const std::function<bool()>& keepGoing_;
    const std::function<bool(const DirectoryNode&)>& awaitRead_;
    // The entries of the directories being listed, from the chosen one down; a place is only its
    // entry, as a deep tree holds many. The rest of each follows from the places below it.
    BlockArray<const DirectoryNode*> places_;
    // The places from this one down were reached through a link.
    std::size_t throughLinkFrom_ = kNoPlace;
    // The places from the top that are in the list, and the list's directory of the last of them.
    std::size_t listedPlaces_ = 0;
    std::uint32_t listedDirectory_ = 0;
    // How far the last place has got.
    std::uint32_t nextSubdirectory_ = 0;
    std::uint32_t filesListed_ = 0;
    std::string nameWithSeparator_;
    std::size_t steps_ = 0;
    // The contents of the places, each there once, as a directory is never entered below itself.
    // Only a link can lead back onto the descent, so the set is made when the first link is met.
    IdentityTable onDescent_;
    bool descentKept_ = false;
    IdentityTable enteredThroughLinks_;
};

bool ListingOrder::append(const DirectoryNode& root) {
    if (!isRead(root)) return false;
    enter(root, false);
    while (!places_.empty()) {
        if (!keepsGoing()) return false;
        const DirectoryNode& contents = places_.back()->contents();
        if (nextSubdirectory_ == contents.subdirectories().size()) {
            listFiles(contents.fileCount);
            leave();
            continue;
        }
        const DirectoryNode& child = contents.subdirectories()[nextSubdirectory_++];
        listFiles(child.filesBefore);
        if (!isRead(child)) return false;
        if (child.state == State::Unreadable || child.state == State::Unopened) continue;
        const DirectoryNode& childContents = child.contents();
        // What lists nothing is not entered. A directory reached through no link that is the
        // same as one above it was read as nothing, so only a link is looked for on the descent.
        if (childContents.fileCount == 0 && childContents.subdirectories().empty()) continue;
        const bool throughLink = lastThroughLink() || child.throughLink;
        if (throughLink &&
            (isOnDescent(childContents) || !enteredThroughLinks_.insert(child).second))
            continue;
        enter(child, throughLink);
    }
    return !keepGoing_ || keepGoing_();
}

bool ListingOrder::isOnDescent(const DirectoryNode& contents) {
    if (!descentKept_) {
        for (std::size_t at = 0; at < places_.size(); ++at) {
            onDescent_.insert(places_[at]->contents());
        }
        descentKept_ = true;
    }
    return onDescent_.contains(contents.identity);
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
    // The last place's directory is added to the list when its first files are, and the places
    // above it that have none yet, each as its parent and its name.
    for (; listedPlaces_ < places_.size(); ++listedPlaces_) {
        if (listedPlaces_ == 0) {
            listedDirectory_ = list_.addDirectory(base_);
            continue;
        }
        nameWithSeparator_.assign(places_[listedPlaces_]->shownName());
        nameWithSeparator_.push_back(kPathSeparator);
        listedDirectory_ = list_.addSubdirectory(listedDirectory_, nameWithSeparator_);
    }
    const DirectoryNode& contents = places_.back()->contents();
    list_.appendRun(listedDirectory_,
                    std::span(contents.fileNames + filesListed_, until - filesListed_),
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
