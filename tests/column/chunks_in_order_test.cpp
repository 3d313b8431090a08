/*
 * Checks ForEachChunkInOrder against a source whose lines are their own numbers, so a lost,
 * repeated or swapped line shows in the text. One test joins whole ranges; the other breaks off
 * early. Both use the source's count of requests to check the work done.
 */
#include "column/chunks_in_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace kobrana {
namespace {

// "0" to "<count - 1>", one per line, and how many times lines were asked for.
class CountingLines final : public LineSource {
  public:
    explicit CountingLines(std::size_t count) : count_(count) {}
    std::size_t lineCount() const override { return count_; }
    void appendLine(std::size_t index, std::string& out) const override {
        // Atomic because lines may be asked for from several threads; a bare count needs no
        // stronger order.
        asked_.fetch_add(1, std::memory_order_relaxed);
        out += std::to_string(index);
    }
    std::size_t asked() const { return asked_.load(); }

  private:
    std::size_t count_;
    mutable std::atomic<std::size_t> asked_{0};
};

// Lines(3, 5) gives "3\n4\n"; last is left out.
std::string Lines(std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t line = first; line < last; ++line) text += std::to_string(line) + "\n";
    return text;
}

TEST(ChunksInOrder, HandsEveryChunkOverInOrderWithWhatItsExaminationFound) {
    const struct {
        // An empty range, one shorter than a chunk, one exactly a chunk, odd starts, many chunks
        // and a chunk size of zero.
        std::size_t first, last, chunkLines;
    } rows[] = {{0, 0, 4}, {0, 3, 4}, {0, 4, 4}, {5, 1000, 7}, {0, 100'000, 100}, {3, 9, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.first) + ".." + std::to_string(row.last));
        const CountingLines source(100'000);
        std::string joined;
        std::size_t next = row.first;
        bool inOrder = true;
        const bool complete = ForEachChunkInOrder(
            source, row.first, row.last, row.chunkLines,
            [](std::string_view chunk) { return chunk.size(); },
            [&](std::string_view chunk, std::size_t firstLine, std::size_t examined) {
                inOrder = inOrder && firstLine == next && examined == chunk.size();
                next += static_cast<std::size_t>(std::count(chunk.begin(), chunk.end(), '\n'));
                joined += chunk;
                return true;
            });
        EXPECT_TRUE(complete);
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(joined, Lines(row.first, row.last));
        // Together with the right text, the equal count shows that no line was made twice.
        EXPECT_EQ(source.asked(), row.last - row.first);
    }
}

// A visit that stops leaves all but the few chunks made ahead unmade.
TEST(ChunksInOrder, StopsWhenTheVisitSaysSo) {
    const CountingLines source(1'000'000);
    std::size_t visits = 0;
    EXPECT_FALSE(ForEachChunkInOrder(
        source, 0, source.lineCount(), 1000, {},
        [&](std::string_view chunk, std::size_t firstLine, std::size_t examined) {
            // An empty examination hands the visit zero.
            EXPECT_EQ(examined, 0u);
            EXPECT_EQ(chunk, Lines(firstLine, firstLine + 1000));
            return ++visits < 3;
        }));
    EXPECT_EQ(visits, 3u);
    // Three visits need 3000 lines, so the limit leaves room for 17 chunks made ahead.
    EXPECT_LE(source.asked(), 20'000u);
}

}  // namespace
}  // namespace kobrana
