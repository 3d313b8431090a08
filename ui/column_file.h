#pragma once

#include <QString>

#include "column/save_failure.h"
#include "ui/column_model.h"

namespace kobrana::ui {

using column::SaveFailure;

struct SaveOutcome {
    SaveFailure failure = SaveFailure::None;
    /// The system's own words, for a failure of no known kind.
    QString detail;
    bool saved() const { return failure == SaveFailure::None; }
};

/// Writes `text` to `path` as column::ForEachSavedChunk() hands it out. The lines go out a chunk
/// at a time into a temporary file in the same folder, which is flushed to the disk and only then
/// renamed over `path`: a failure leaves no partial file and `path` as it was.
SaveOutcome SaveColumnText(const ColumnText& text, const QString& path);

/// What the box says about a failure, in the window's language.
QString SaveFailureText(const SaveOutcome& outcome);

}  // namespace kobrana::ui
