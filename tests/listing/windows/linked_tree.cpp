/*
 * Uses a tree made beforehand if the environment names its root, and otherwise builds one in a
 * fixture that it owns.
 */
#include "tests/listing/windows/linked_tree.h"

#include <cstdlib>

namespace kobrana::testing {

LinkedTree::LinkedTree() {
    if (const char* madeByScript = std::getenv("KOBRANA_LINKED_TREE"); madeByScript != nullptr) {
        root_ = madeByScript;
        return;
    }
    made_.emplace();
    made_->build(
        {"a/x.txt", "a/sub/y.txt", "c/z.txt", "a/sub/up -> ..", "a/sub/top -> ../..", "b -> a"});
    root_ = made_->root();
}

}  // namespace kobrana::testing
