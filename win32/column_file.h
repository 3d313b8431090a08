#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "column/column_text.h"
#include "column/save_failure.h"

namespace kobrana::win32 {

struct SaveOutcome {
    column::SaveFailure failure = column::SaveFailure::None;
    /// The system's own words, for a failure of no known kind.
    std::wstring detail;
    bool saved() const { return failure == column::SaveFailure::None; }
};

/// Takes the bytes of a file a chunk at a time; false stops the writer.
using ChunkWrite = std::function<bool(std::string_view chunk)>;
/// Hands every chunk of a file to `write`, in order; false when `write` stopped it.
using SavedChunks = std::function<bool(const ChunkWrite& write)>;

/// Writes the bytes `chunks` hands out to `path`, a chunk at a time, into a temporary file in the
/// same folder, which is flushed to the disk and only then takes the place of `path`, keeping an
/// existing file's ACL, attributes, streams and creation time: a failure leaves no partial file
/// and `path` as it was. A directory or a read-only file is never replaced.
/// Paths longer than MAX_PATH are written through their extended-length form.
SaveOutcome SaveFile(const std::wstring& path, const SavedChunks& chunks);

/// Writes `text` to `path` as column::ForEachSavedChunk() hands it out, through SaveFile().
SaveOutcome SaveColumnText(const column::ColumnText& text, const std::wstring& path);

/// What the box says about a failure, in the window's language.
std::wstring SaveFailureText(const SaveOutcome& outcome);

}  // namespace kobrana::win32
