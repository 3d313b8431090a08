#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "listing/command/line_source.h"

namespace kobrana {

/// Looks at a chunk of whole lines, each followed by '\n', wherever the chunk was made, and
/// returns what it found for the visit; it must be safe to call on several threads at once.
using ChunkExamine = std::function<std::size_t(std::string_view chunk)>;
/// Called with a chunk, the index of its first line and what the examination found (0 without
/// one); returns false to stop.
using ChunkVisit =
    std::function<bool(std::string_view chunk, std::size_t firstLine, std::size_t examined)>;

/// Hands the lines [first, last) of `source` to `visit` in chunks of `chunkLines` lines, in order
/// and on the calling thread. A long range has its next few chunks made, and examined by
/// `examine` when given, on other threads while `visit` works on one, so that saving or searching
/// a million lines waits little for them; only those few chunks are held at a time. Returns false
/// when `visit` stopped it.
bool ForEachChunkInOrder(const LineSource& source, std::size_t first, std::size_t last,
                         std::size_t chunkLines, const ChunkExamine& examine,
                         const ChunkVisit& visit);

}  // namespace kobrana
