#include "listing/text_store.h"

#include <gtest/gtest.h>

#include <string>

namespace kobrana {
namespace {

// After taking over another store's blocks, a new text holds only its own bytes.
TEST(TextStore, TakingOverKeepsBothStoresTexts) {
    TextStore store;
    const TextSpan own = store.store("own");
    TextStore other;
    TextSpan theirs = other.store("theirs");
    theirs.block += store.takeOver(std::move(other));
    const TextSpan added = store.store("new");
    EXPECT_EQ(store.text(own), "own");
    EXPECT_EQ(store.text(theirs), "theirs");
    EXPECT_EQ(store.text(added), "new");
}

}  // namespace
}  // namespace kobrana
