/*
 * Cuts a range of lines into chunks and hands them to a visitor in order, on the calling thread.
 * When the range has several chunks and more than one processor is available, a short queue of
 * asynchronous tasks makes text ahead of the visitor; otherwise each chunk is made just before its
 * visit. Taking finished chunks only from the front of the queue keeps the order, whichever task
 * ends first.
 */
#include "column/chunks_in_order.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <future>
#include <string>

#include "listing/walk/processor_count.h"

namespace kobrana {
namespace {

// Chunks made ahead of the one being visited, at most; each holds its lines' text.
constexpr std::size_t kMaxAhead = 8;

struct Examined {
    std::string text;
    std::size_t found = 0;
};

struct Made {
    std::size_t firstLine;
    std::future<Examined> chunk;
};

Examined MakeChunk(const LineSource& source, std::size_t first, std::size_t last,
                   const ChunkExamine& examine) {
    Examined made;
    source.appendLines(first, last, made.text);
    if (examine) made.found = examine(made.text);
    return made;
}

}  // namespace

bool ForEachChunkInOrder(const LineSource& source, std::size_t first, std::size_t last,
                         std::size_t chunkLines, const ChunkExamine& examine,
                         const ChunkVisit& visit) {
    // A chunk size of 0 would divide by zero below and keep both loops from advancing.
    chunkLines = std::max<std::size_t>(chunkLines, 1);
    // Rounds up, so 10 lines in chunks of 4 give (10 + 3) / 4 = 3, the last holding 2 lines. An
    // empty or reversed range gives 0 and visits nothing.
    const std::size_t chunks = last > first ? (last - first + chunkLines - 1) / chunkLines : 0;
    const std::size_t ahead = std::min({kMaxAhead, AvailableProcessors(), chunks});
    if (ahead <= 1) {
        for (std::size_t line = first; line < last; line += chunkLines) {
            const Examined chunk =
                MakeChunk(source, line, std::min(last, line + chunkLines), examine);
            if (!visit(chunk.text, line, chunk.found)) return false;
        }
        return true;
    }
    // The source never changes, so any thread may make its lines.
    std::deque<Made> made;
    std::size_t next = first;
    const auto makeNext = [&] {
        const std::size_t end = std::min(last, next + chunkLines);
        // The default launch policy could put the work off until get(), so nothing would be made
        // ahead.
        made.push_back({next, std::async(std::launch::async, MakeChunk, std::cref(source), next,
                                         end, std::cref(examine))});
        next = end;
    };
    while (next < last && made.size() < ahead) makeNext();
    while (!made.empty()) {
        // Waits for the oldest chunk, and rethrows here what making it threw.
        const Examined chunk = made.front().chunk.get();
        const std::size_t firstLine = made.front().firstLine;
        made.pop_front();
        if (next < last) makeNext();
        // Chunks still being made are waited for as `made` goes.
        if (!visit(chunk.text, firstLine, chunk.found)) return false;
    }
    return true;
}

}  // namespace kobrana
