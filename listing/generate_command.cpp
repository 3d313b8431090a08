#include "generate_command.h"

#include <string>

#include "Unit_Function.h"
#include "file_list.h"
#include "text_rules.h"

namespace kobrana {
namespace {

constexpr Column kColumns[] = {Column::NameColumn, Column::PathColumn, Column::MapColumn};

// Room for "number." in front of a line: at most 20 digits and the dot.
std::size_t NumberPrefixBytes(std::size_t count, bool numbered) {
    if (!numbered) return 0;
    std::size_t digits = 1;
    for (std::size_t limit = 10; limit <= count && digits < 20; limit *= 10) ++digits;
    return count * (digits + 1);
}

// Tells the window about how much text each column will get, so it can reserve it once.
void ReserveColumns(ListingWindow& window, const FileList& list, bool numbered) {
    std::size_t nameBytes = 0;
    list.forEachPath([&](std::string_view path) { nameBytes += FileName(path).size(); });
    const std::size_t lineBreaks = list.size();
    const std::size_t numbers = NumberPrefixBytes(list.size(), numbered);
    window.reserveColumn(Column::NameColumn, nameBytes + numbers + lineBreaks);
    window.reserveColumn(Column::PathColumn, list.totalBytes() + numbers + lineBreaks);
    window.reserveColumn(Column::MapColumn, nameBytes + list.totalBytes() + 2 * lineBreaks);
}

void FillColumns(ListingWindow& window, const FileList& list, bool numbered) {
    std::string line;
    std::size_t number = 0;
    list.forEachPath([&](std::string_view path) {
        ++number;
        line.clear();
        AppendNameLine(line, path, number, numbered);
        window.appendLine(Column::NameColumn, line);
        line.clear();
        AppendPathLine(line, path, number, numbered);
        window.appendLine(Column::PathColumn, line);
        line.clear();
        AppendMapLine(line, path);
        window.appendLine(Column::MapColumn, line);
    });
}

}  // namespace

void GenerateListing(ListingWindow& window) {
    for (Column column : kColumns) window.clearColumn(column);
    FileList list;
    const std::string directory = window.selectedDir();
    if (directory.empty()) return;

    const std::string mask = window.maskText();
    const ScanProgress progress = [&window](std::size_t filesFound) {
        window.showScanProgress(filesFound);
    };
    if (window.includeSubdirectories()) {
        ScanDirectoryTree(directory, list, mask, progress);
    } else {
        ScanDirectory(directory, list, mask, progress);
    }
    const bool numbered = window.numberLines();
    window.processPendingMessages();

    ReserveColumns(window, list, numbered);
    FillColumns(window, list, numbered);
    window.setStatusText(StatusPanel::FileNames,
                         FileNameCountText(window.countLines(Column::NameColumn)));
    window.setStatusText(StatusPanel::FilePaths,
                         FilePathCountText(window.countLines(Column::NameColumn)));
}

}  // namespace kobrana
