#pragma once

#include <optional>
#include <string>

#include "tests/listing/fixture_tree.h"

namespace kobrana::testing {

/// A tree with links that lead back up the descent and to a sibling, as scripts/make-linked-tree.sh
/// makes it: a\x.txt, a\sub\y.txt, a\sub\up -> .., a\sub\top -> ..\.., b -> a,
/// c\z.txt. Wine's CreateSymbolicLinkW makes no link, so under Wine the tree is the one that
/// script made on the Linux side, named by KOBRANA_LINKED_TREE; elsewhere it is made here.
class LinkedTree {
  public:
    LinkedTree();
    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "\\" + relative; }

  private:
    std::optional<FixtureTree> made_;
    std::string root_;
};

}  // namespace kobrana::testing
