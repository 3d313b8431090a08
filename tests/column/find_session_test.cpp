// A find bar's search as every window runs it: the match it goes to, and the count made a slice
// at a time, with the text the bar shows on the way.
#include "column/find_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"

namespace {

using namespace kobrana::column;
using kobrana::column::testing::GivenLines;
using kobrana::column::testing::NumberedLines;

ColumnText TextOf(std::shared_ptr<const kobrana::LineSource> lines) {
    ColumnText text;
    text.appendSource(std::move(lines));
    return text;
}

// Counts on, one step a call, until done; the texts shown on the way.
std::vector<std::string> CountToTheEnd(FindSession& session, const ColumnText& text) {
    std::vector<std::string> shown{session.countText(text)};
    while (session.countFor(text, std::chrono::milliseconds(0))) {
        shown.push_back(session.countText(text));
    }
    shown.push_back(session.countText(text));
    return shown;
}

TEST(FindSession, GoesFromTheSelectionInEachDirectionRoundTheEnds) {
    const ColumnText text =
        TextOf(std::make_shared<GivenLines>(std::vector<std::string>{"ab", "xab", "b"}));
    struct Row {
        const char* name;
        TextPosition start, end;
        FindDirection direction;
        FoundText expected;
    };
    const std::vector<Row> rows = {
        {"typing keeps a match at the start",
         {1, 1},
         {1, 3},
         FindDirection::FromSelectionStart,
         {{1, 1}, {1, 3}}},
        {"next passes the selected match",
         {1, 1},
         {1, 3},
         FindDirection::Forward,
         {{0, 0}, {0, 2}}},
        {"previous goes round to the end",
         {0, 0},
         {0, 2},
         FindDirection::Backward,
         {{1, 1}, {1, 3}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FindSession session;
        EXPECT_EQ(session.find(text, "AB", false, row.start, row.end, row.direction), row.expected);
        EXPECT_FALSE(session.notFound());
    }
}

TEST(FindSession, SaysWhenNothingIsFoundOrLookedFor) {
    const ColumnText text = TextOf(std::make_shared<GivenLines>(std::vector<std::string>{"ab"}));
    FindSession session;
    EXPECT_FALSE(session.find(text, "AB", true, {}, {}, FindDirection::Forward));
    EXPECT_TRUE(session.notFound());
    EXPECT_EQ(session.countText(text), "未找到");
    EXPECT_FALSE(session.countFor(text, std::chrono::milliseconds(15)));

    EXPECT_FALSE(session.find(text, "", false, {}, {}, FindDirection::Forward));
    EXPECT_FALSE(session.notFound());
    EXPECT_EQ(session.countText(text), "");

    ASSERT_TRUE(session.find(text, "b", false, {}, {}, FindDirection::Forward));
    session.forget();
    EXPECT_EQ(session.countText(text), "");
}

TEST(FindSession, CountsASliceAtATimeAndSaysSoMeanwhile) {
    // "line 1" starts every number from 1 with a leading 1: 1, 10-19, ... 100000-199999.
    const ColumnText text = TextOf(std::make_shared<NumberedLines>(300'000));
    FindSession session;
    ASSERT_TRUE(session.find(text, "line 1", false, {}, {}, FindDirection::Forward));
    std::vector<std::string> shown = CountToTheEnd(session, text);
    EXPECT_EQ(shown.front(), "至少 1 个");
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[1].rfind("第 1 个，至少 ", 0), 0u) << shown[1];
    EXPECT_EQ(shown.back(), "第 1 个，共 111111 个");
    EXPECT_FALSE(session.counting(text));

    // Back from the first goes round to the last match, whose place is known only once the
    // count has reached its line.
    const std::optional<FoundText> last =
        session.find(text, "line 1", false, {}, {0, 17}, FindDirection::Backward);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->start.line, 199'998);
    shown = CountToTheEnd(session, text);
    EXPECT_EQ(shown[1].rfind("至少 ", 0), 0u) << shown[1];
    EXPECT_EQ(shown.back(), "第 111111 个，共 111111 个");
}

}  // namespace
