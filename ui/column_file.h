#pragma once

#include <QString>
#include <functional>
#include <string_view>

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

/// Takes the bytes of a file a chunk at a time; false stops the writer.
using ChunkWrite = std::function<bool(std::string_view chunk)>;
/// Hands every chunk of a file to `write`, in order; false when `write` stopped it.
using SavedChunks = std::function<bool(const ChunkWrite& write)>;

/// Writes the bytes `chunks` hands out to `path`, a chunk at a time, into a temporary file in the
/// same folder, which is flushed to the disk and only then renamed over `path`: a failure leaves
/// no partial file and `path` as it was. A directory, or a file that no one may write, is never
/// replaced, whoever saves.
SaveOutcome SaveFile(const QString& path, const SavedChunks& chunks);

/// Writes `text` to `path` as column::ForEachSavedChunk() hands it out, through SaveFile().
SaveOutcome SaveColumnText(const ColumnText& text, const QString& path);

/// What the box says about a failure, in the window's language.
QString SaveFailureText(const SaveOutcome& outcome);

}  // namespace kobrana::ui
