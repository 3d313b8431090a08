#include "listing/walk/text_store.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kobrana {
namespace {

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

// A text too long for a span's length keeps a block of its own, and the texts around it go on
// filling theirs; clearing keeps that block, not the long one.
TEST(TextStore, LongTextsReadBackWholeAmongShortOnes) {
    TextStore store;
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "after clearing" : "fresh");
        std::vector<std::pair<TextSpan, std::string>> stored;
        for (const std::size_t length :
             {std::size_t{5}, std::size_t{4095}, std::size_t{7}, std::size_t{4096},
              std::size_t{4094}, std::size_t{3} << 20, std::size_t{0}}) {
            std::string text(length, 'a');
            if (!text.empty()) text.back() = static_cast<char>('b' + stored.size());
            stored.emplace_back(store.store(text), text);
        }
        for (const auto& [span, text] : stored) EXPECT_EQ(store.text(span), text);
        EXPECT_EQ(stored[2].first.block, stored[0].first.block) << "past a long text";
        store.clear();
    }
}

}  // namespace
}  // namespace kobrana
