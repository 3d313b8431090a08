// The bytes a saved column holds, as any window writes them.
#include "column/saved_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"

namespace {

using namespace kobrana::column;
using kobrana::column::testing::GivenLines;
using kobrana::column::testing::NumberedLines;

// The callback accepts each chunk, so the walk must report success, and joining the chunks hides
// where they were cut.
std::string Saved(const ColumnText& text) {
    std::string bytes;
    EXPECT_TRUE(ForEachSavedChunk(text, [&bytes](std::string_view chunk) {
        bytes += chunk;
        return true;
    }));
    return bytes;
}

TEST(SavedText, EveryLineEndsInTheLineBreakAndAnEmptyLastLineAddsNone) {
    struct Row {
        const char* name;
        std::u16string typed;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"as listed", u"", "a\nb\n"},
        {"an empty last line", u"\n", "a\nb\n"},
        {"a last line of its own", u"\nc", "a\nb\nc\n"},
        {"two empty lines", u"\n\n", "a\nb\n\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ColumnText text;
        text.appendSource(std::make_shared<GivenLines>(std::vector<std::string>{"a", "b"}));
        // Typed after "b", so a lone break makes a third, empty line, and the bytes stay those of
        // two lines.
        text.replace(text.end(), text.end(), row.typed);
        std::string expected;
        // The rows write a break as one '\n', which is replaced here by what SavedLineBreak()
        // gives on the platform.
        for (const char c : row.expected) {
            if (c == '\n') {
                expected += SavedLineBreak();
            } else {
                expected.push_back(c);
            }
        }
        EXPECT_EQ(Saved(text), expected);
    }
    EXPECT_EQ(Saved(ColumnText()), "");
}

TEST(SavedText, AWriteThatFailsStopsTheChunks) {
    ColumnText text;
    text.appendSource(std::make_shared<NumberedLines>(100000));
    int calls = 0;
    // The callback accepts the first chunk and refuses the second. Exactly two calls show that the
    // refusal ends the walk at once, and that this many lines need more than one chunk.
    EXPECT_FALSE(ForEachSavedChunk(text, [&calls](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

}  // namespace
