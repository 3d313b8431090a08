/*
 * Builds directory trees in memory and checks which paths AppendInListingOrder lists, in what
 * order, and when it stops early. A test adds directories and files to a ReadTree; list() then
 * turns them into linked DirectoryNodes, shares the name store with a FileList, runs the walk and
 * returns the paths as strings. The stop callback is shown the list as it grows, so a test can end
 * the walk at a point that depends on what has been listed.
 */
#include "listing/walk/listing_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "listing/text/path_syntax.h"
#include "listing/walk/name_stores.h"

namespace kobrana {
namespace {

const std::string kSeparator(1, kPathSeparator);
// Ends with a separator because the names below it are appended directly.
const std::string kBase = "chosen" + kSeparator;

// A tree of directories put together by hand, then laid out as the workers leave it once all
// are read: each directory's subdirectories side by side.
class ReadTree {
  public:
    // `filesBefore` places a directory among its parent's files: with 2, it is listed after the
    // first two of them. It is taken when the directory is added, so the order of calls in a test
    // sets the order of the listing.
    struct Directory {
        std::string name;
        std::uint64_t inode;
        bool throughLink = false;
        std::uint32_t filesBefore = 0;
        std::vector<Directory*> subdirectories;
        std::vector<TextSpan> files;
    };

    ReadTree() { directories_.push_back({"", kRootInode}); }

    Directory& root() { return directories_.front(); }
    // A subdirectory `name` of `parent` that sorts after the files it holds so far.
    Directory& directory(Directory& parent, const std::string& name, std::uint64_t inode,
                         bool throughLink = false) {
        // Growing a deque at its end leaves references to its elements valid, so `parent` and the
        // pointers stored in `subdirectories` survive.
        Directory& child = directories_.emplace_back(
            Directory{name, inode, throughLink, static_cast<std::uint32_t>(parent.files.size())});
        parent.subdirectories.push_back(&child);
        return child;
    }
    void file(Directory& directory, std::string_view name) {
        directory.files.push_back(names_->texts[0].store(name));
    }

    // The paths listed, in order; `complete` says what the listing returned.
    std::vector<std::string> list(const std::function<bool(const FileList&)>& keepGoing,
                                  bool& complete) {
        DirectoryNode chosen;
        publish(root(), chosen);
        FileList list;
        // The file names were stored in `names_`, so the list has to share that same store; the
        // number returned tells the walk which one the names belong to.
        const std::uint32_t store = list.shareStores(names_);
        complete =
            AppendInListingOrder(chosen, kBase, list, store, [&] { return keepGoing(list); }, {});
        std::vector<std::string> paths;
        for (std::size_t index = 0; index < list.size(); ++index) paths.push_back(list.path(index));
        return paths;
    }

    static constexpr std::uint64_t kRootInode = 1;

  private:
    // Works from the top down, because `viaLink` is inherited: a plain directory below a link has
    // `throughLink` false but `viaLink` true. The node points into the Directory's own string and
    // vector, so neither may change while the nodes are in use.
    void publish(const Directory& directory, DirectoryNode& node) {
        node.names = directory.name.c_str();
        node.rawLength = static_cast<std::uint16_t>(directory.name.size());
        node.identity = {1, directory.inode};
        node.throughLink = directory.throughLink;
        node.viaLink = (node.parent != nullptr && node.parent->viaLink) || directory.throughLink;
        node.filesBefore = directory.filesBefore;
        node.fileNames = directory.files.data();
        node.fileCount = static_cast<std::uint32_t>(directory.files.size());
        // Each array has its own heap block, so this span stays valid when the recursion below
        // makes `laidOut_` grow.
        const std::span<DirectoryNode> subdirectories(
            laidOut_
                .emplace_back(std::make_unique<DirectoryNode[]>(directory.subdirectories.size()))
                .get(),
            directory.subdirectories.size());
        node.setSubdirectories(subdirectories);
        for (std::size_t at = 0; at < subdirectories.size(); ++at) {
            // Set before the recursive call, which reads the parent's `viaLink`.
            subdirectories[at].parent = &node;
            publish(*directory.subdirectories[at], subdirectories[at]);
        }
        node.state = DirectoryNode::State::Read;
    }

    std::deque<Directory> directories_;
    std::vector<std::unique_ptr<DirectoryNode[]>> laidOut_;
    std::shared_ptr<NameStores> names_ = std::make_shared<NameStores>(1);
};

// With "/" as separator, {"a", "a.txt"} gives "chosen/a/a.txt"; the first name gets no separator,
// as the base already ends with one.
std::string PathOf(std::initializer_list<std::string_view> names) {
    std::string path = kBase;
    for (std::string_view name : names) {
        if (path != kBase) path += kSeparator;
        path += name;
    }
    return path;
}

std::vector<std::string> ListWhole(ReadTree& tree) {
    bool complete = false;
    std::vector<std::string> paths = tree.list([](const FileList&) { return true; }, complete);
    EXPECT_TRUE(complete);
    return paths;
}

// Two directories with one identity are each read as themselves; only one that comes back onto
// its own descent, and a second link to a directory, are passed over.
TEST(ListingOrder, IdentitiesStopOnlyLinksAndReturnsOntoTheDescent) {
    {
        SCOPED_TRACE("two directories with one inode");
        ReadTree tree;
        tree.file(tree.directory(tree.root(), "a", 4242), "a.txt");
        tree.file(tree.directory(tree.root(), "b", 4242), "b.txt");
        EXPECT_EQ(ListWhole(tree),
                  (std::vector<std::string>{PathOf({"a", "a.txt"}), PathOf({"b", "b.txt"})}));
    }
    {
        SCOPED_TRACE("a link to the chosen directory, deep down below no other link");
        ReadTree tree;
        ReadTree::Directory* at = &tree.root();
        // Inodes 10 to 209 are all distinct and none is the root's 1, so only the link at the
        // bottom repeats an identity.
        for (int level = 0; level < 200; ++level) at = &tree.directory(*at, "d", 10 + level);
        tree.file(*at, "bottom.txt");
        tree.file(tree.directory(*at, "again", ReadTree::kRootInode, true), "inside.txt");
        const std::vector<std::string> paths = ListWhole(tree);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_TRUE(paths[0].ends_with(kSeparator + "d" + kSeparator + "bottom.txt"));
    }
    {
        SCOPED_TRACE("two links to one directory");
        ReadTree tree;
        tree.file(tree.directory(tree.root(), "first", 7, true), "f.txt");
        tree.file(tree.directory(tree.root(), "second", 7, true), "f.txt");
        // The first link in listing order is the one followed.
        EXPECT_EQ(ListWhole(tree), (std::vector<std::string>{PathOf({"first", "f.txt"})}));
    }
}

// A chain far deeper than the steps between two looks at the stop, with files only at its
// bottom and, after it, at its top.
void BuildLongChain(ReadTree& tree) {
    ReadTree::Directory* at = &tree.root();
    for (int level = 0; level < 1000; ++level) at = &tree.directory(*at, "d", 10 + level);
    tree.file(*at, "bottom.txt");
    // Added after the subdirectory, whose `filesBefore` is therefore 0, so the walk goes down the
    // whole chain before it lists this file.
    tree.file(tree.root(), "top.txt");
}

TEST(ListingOrder, StopIsSeenInsideLongStretchesWithoutFiles) {
    {
        SCOPED_TRACE("stopped on the way down");
        ReadTree tree;
        BuildLongChain(tree);
        bool complete = true;
        // The callback refuses from the start, so an empty result shows that the stop was seen
        // before the walk reached the file 1000 levels down.
        EXPECT_TRUE(tree.list([](const FileList&) { return false; }, complete).empty());
        EXPECT_FALSE(complete);
    }
    {
        SCOPED_TRACE("stopped on the way up");
        ReadTree tree;
        BuildLongChain(tree);
        bool complete = true;
        // The callback turns false once bottom.txt is listed. The climb back passes no other file,
        // so the stop has to be noticed between directories, before top.txt is added.
        const std::vector<std::string> paths =
            tree.list([](const FileList& list) { return list.empty(); }, complete);
        EXPECT_FALSE(complete);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_TRUE(paths[0].ends_with("bottom.txt"));
    }
}

}  // namespace
}  // namespace kobrana
