/*
 * Checks how TextSearch finds a needle in UTF-8 text, with and without regard to case. The first
 * test gives it single lines and compares the exact matches; the second gives it a chunk of
 * newline-ended lines and asks for line numbers and a total. An empty needle matches nothing in
 * either.
 */
#include "column/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kobrana {
namespace {

using Match = TextSearch::Match;

// Matches are half-open byte ranges, not character positions: each character of 我的文件夹 takes three
// bytes, so 文件 spans 6 to 12. They do not overlap, so aaa holds one aa.
TEST(TextSearch, MatchesInALineIgnoreCaseByTheMasksRuleUnlessCaseMatches) {
    const struct {
        std::string_view needle;
        bool matchCase;
        std::string_view line;
        std::vector<Match> matches;
    } rows[] = {
        {"txt", false, "a.TXT b.txt", {{2, 5}, {8, 11}}},
        {"txt", true, "a.TXT b.txt", {{8, 11}}},
        {"TXT", true, "a.TXT b.txt", {{2, 5}}},
        {"aa", false, "aaaa", {{0, 2}, {2, 4}}},
        {"aa", false, "aaa", {{0, 2}}},
        {"ω", false, "ΩωΩ", {{0, 2}, {2, 4}, {4, 6}}},
        {"привет", false, "/ПРИВЕТ/", {{1, 13}}},
        // The fixed table: I and ı are one letter to it, İ another, whatever the locale.
        {"i", false, "ıİI", {{0, 2}, {4, 5}}},
        {"ß", false, "SS ß", {{3, 5}}},
        {"文件", false, "我的文件夹", {{6, 12}}},
        {"x", false, "abc", {}},
        {"", false, "abc", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.needle) + " in " + std::string(row.line));
        EXPECT_EQ(TextSearch(row.needle, row.matchCase).matchesIn(row.line), row.matches);
    }
}

TEST(TextSearch, FindsTheFirstAndLastLinesOfAChunkAndCountsItsMatches) {
    // Lines count from 0 and the empty one counts too: one is 0, ıi is 3 and the closing two is 5.
    const std::string chunk = "one\nTwo two\n\nıi\nthree\ntwo\n";
    const TextSearch two("TWO", false);
    EXPECT_EQ(two.firstLineWithMatch(chunk), 1u);
    EXPECT_EQ(two.lastLineWithMatch(chunk), 5u);
    EXPECT_EQ(two.count(chunk), 3u);
    // A character whose upper case is shorter must not shift the lines counted after it.
    const TextSearch three("three", false);
    EXPECT_EQ(three.firstLineWithMatch(chunk), 4u);
    EXPECT_EQ(TextSearch("Two", true).count(chunk), 1u);
    EXPECT_EQ(TextSearch("four", false).firstLineWithMatch(chunk), std::string_view::npos);
    EXPECT_EQ(TextSearch("four", false).lastLineWithMatch(chunk), std::string_view::npos);
    EXPECT_EQ(TextSearch("", false).count(chunk), 0u);
    EXPECT_EQ(TextSearch("aa", false).count("aaaaa\n"), 2u);
}

}  // namespace
}  // namespace kobrana
