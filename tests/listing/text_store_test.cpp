#include "listing/text_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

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

// Short texts are copied by pieces of fixed sizes: every length around those sizes reads back
// byte for byte, and no text overwrites the one stored before it.
TEST(TextStore, TextsOfEveryShortLengthReadBackWhole) {
    std::mt19937 random(11);
    TextStore store;
    std::vector<std::pair<TextSpan, std::string>> stored;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t length = 0; length <= 70; ++length) {
            std::string text(length, '\0');
            for (char& byte : text) byte = static_cast<char>(random() % 255 + 1);
            stored.emplace_back(store.store(text), text);
        }
    }
    for (const auto& [span, text] : stored) EXPECT_EQ(store.text(span), text);
}

// A cleared store fills its kept block again and takes new ones past it, whole texts in each.
TEST(TextStore, TextsStoredAfterClearingReadBackWhole) {
    TextStore store;
    store.store("before");
    store.clear();
    std::vector<std::pair<TextSpan, std::string>> stored;
    for (int index = 0; index < 30000; ++index) {
        const std::string text = std::to_string(index) + std::string(index % 97, 'x');
        stored.emplace_back(store.store(text), text);
    }
    EXPECT_GT(stored.back().first.block, 0u);
    for (const auto& [span, text] : stored) EXPECT_EQ(store.text(span), text);
}

}  // namespace
}  // namespace kobrana
