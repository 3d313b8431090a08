#include "listing_order.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "path_syntax.h"

namespace kobrana {
namespace {

using State = DirectoryNode::State;

// A directory being listed, at one place of the listing.
struct Place {
    const DirectoryNode& contents;
    bool throughLink;        // this place, or one above it, was reached through a link
    std::size_t pathLength;  // of the path up to and including its separator
    std::size_t nextSubdirectory = 0;
    std::uint32_t filesListed = 0;
    std::size_t nameBytesListed = 0;
    std::optional<std::uint32_t> listedDirectory =
        std::nullopt;  // kept in the list once, for all its runs
};

bool IsComplete(const DirectoryNode& node) {
    return node.state != State::Waiting && node.state != State::Abandoned &&
           (node.state != State::ReadElsewhere || node.contents().state == State::Read);
}

class ListingOrder {
  public:
    ListingOrder(const std::string& base, std::vector<TextStore>& nameStores, FileList& list,
                 const std::function<bool()>& keepGoing)
        : path_(base), list_(list), keepGoing_(keepGoing) {
        for (TextStore& store : nameStores)
            blockShifts_.push_back(list.adoptNames(std::move(store)));
    }

    bool append(const DirectoryNode& root);

  private:
    void listFiles(Place& place, std::uint32_t until);
    bool isOnDescent(const DirectoryIdentity& identity) const {
        return std::any_of(places_.begin(), places_.end(),
                           [&](const Place& place) { return place.contents.identity == identity; });
    }

    std::string path_;
    FileList& list_;
    const std::function<bool()>& keepGoing_;
    std::vector<std::uint32_t> blockShifts_;
    std::vector<Place> places_;
    std::unordered_set<DirectoryIdentity, DirectoryIdentityHash> enteredThroughLinks_;
};

bool ListingOrder::append(const DirectoryNode& root) {
    if (!IsComplete(root)) return false;
    places_.push_back({root, false, path_.size()});
    while (!places_.empty()) {
        Place& place = places_.back();
        const DirectoryNode& contents = place.contents;
        if (place.nextSubdirectory == contents.subdirectories.size()) {
            listFiles(place, contents.fileCount);
            places_.pop_back();
            if (!places_.empty()) path_.resize(places_.back().pathLength);
            if (keepGoing_ && !keepGoing_()) return false;
            continue;
        }
        const DirectoryNode::Subdirectory& entry =
            contents.subdirectories[place.nextSubdirectory++];
        listFiles(place, entry.filesBefore);
        const DirectoryNode& child = *entry.node;
        if (!IsComplete(child)) return false;
        if (child.state == State::Unreadable || child.state == State::Unopened ||
            isOnDescent(child.identity))
            continue;
        const bool throughLink = place.throughLink || child.throughLink;
        if (throughLink && !enteredThroughLinks_.insert(child.identity).second) continue;
        path_.append(child.shownName);
        path_.push_back(kPathSeparator);
        places_.push_back({child.contents(), throughLink, path_.size()});
    }
    return true;
}

void ListingOrder::listFiles(Place& place, std::uint32_t until) {
    if (until == place.filesListed) return;
    const DirectoryNode& contents = place.contents;
    TextSpan names = contents.fileNames;
    names.block += blockShifts_[contents.store];
    names.offset += static_cast<std::uint32_t>(place.nameBytesListed);
    names.length -= static_cast<std::uint32_t>(place.nameBytesListed);
    if (!place.listedDirectory) place.listedDirectory = list_.addDirectory(path_);
    place.nameBytesListed +=
        list_.appendRun(*place.listedDirectory, names, until - place.filesListed);
    place.filesListed = until;
}

}  // namespace

bool AppendInListingOrder(const DirectoryNode& root, const std::string& base,
                          std::vector<TextStore>& nameStores, FileList& list,
                          const std::function<bool()>& keepGoing) {
    return ListingOrder(base, nameStores, list, keepGoing).append(root);
}

}  // namespace kobrana
