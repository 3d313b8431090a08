#include "listing/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kobrana {
namespace {

// Texts built piece by piece stay whole when a piece does not fit in the block they began in,
// and texts kept before stay where they were.
TEST(TextStore, TextsBuiltPieceByPieceStayTogether) {
    TextStore store;
    const std::string small = "first";
    const std::string large(600 << 10, 'x');
    const TextSpan first = store.store(small);
    std::vector<std::string> expected;
    std::vector<TextSpan> spans;
    for (const std::vector<std::string>& pieces : std::vector<std::vector<std::string>>{
             {"a", "b"}, {large, "c", large}, {}, {"d"}, {large}}) {
        std::string whole;
        for (const std::string& piece : pieces) {
            store.appendToText(piece);
            whole += piece;
        }
        spans.push_back(store.endText());
        expected.push_back(whole);
    }
    EXPECT_EQ(store.text(first), small);
    for (std::size_t text = 0; text < expected.size(); ++text) {
        EXPECT_EQ(store.text(spans[text]), expected[text]) << "text " << text;
    }
}

// After taking over another store's blocks, a new text holds only its own bytes.
TEST(TextStore, TakingOverKeepsBothStoresTexts) {
    TextStore store;
    const TextSpan own = store.store("own");
    TextStore other;
    TextSpan theirs = other.store("theirs");
    theirs.block += store.takeOver(std::move(other));
    store.appendToText("new");
    const TextSpan added = store.endText();
    EXPECT_EQ(store.text(own), "own");
    EXPECT_EQ(store.text(theirs), "theirs");
    EXPECT_EQ(store.text(added), "new");
}

}  // namespace
}  // namespace kobrana
