#pragma once

#include <cstddef>

class TForm1;

namespace kobrana::bench {

/// Saving a column to a file, against one plain write of the same bytes to the same folder.
struct SaveFigures {
    double saveSeconds = 0;
    double writeSeconds = 0;
};

/// Times 保存为… of the window's path column, `files` lines, without the dialog: best of five.
SaveFigures MeasureSavingThePathColumn(const TForm1& form, std::size_t files);

/// Times 全部保存为 CSV… of the window's three columns, `files` rows with their files' facts,
/// without the dialog: best of three.
double MeasureSavingAllAsCsv(const TForm1& form, std::size_t files);

/// Milliseconds the find bar takes, median of nine, from the top of the path column to its last
/// line, the only one that holds the text, with the match selected and painted.
double MeasureFindingTheLastLine(TForm1& form, std::size_t files);

}  // namespace kobrana::bench
