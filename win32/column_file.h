#pragma once

#include <string>

#include "column/column_text.h"
#include "column/save_failure.h"

namespace kobrana::win32 {

struct SaveOutcome {
    column::SaveFailure failure = column::SaveFailure::None;
    /// The system's own words, for a failure of no known kind.
    std::wstring detail;
    bool saved() const { return failure == column::SaveFailure::None; }
};

/// Writes `text` to `path` as column::ForEachSavedChunk() hands it out. The lines go out a chunk
/// at a time into a temporary file in the same folder, which is flushed to the disk and only then
/// takes the place of `path`, keeping an existing file's ACL, attributes, streams and creation
/// time: a failure leaves no partial file and `path` as it was. A read-only file is not replaced.
/// Paths longer than MAX_PATH are written through their extended-length form.
SaveOutcome SaveColumnText(const column::ColumnText& text, const std::wstring& path);

/// What the box says about a failure, in the window's language.
std::wstring SaveFailureText(const SaveOutcome& outcome);

}  // namespace kobrana::win32
