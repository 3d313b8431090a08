#include "listing/command/generate_command.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "listing/command/listing_columns.h"
#include "listing/mask/mask_parts.h"
#include "listing/text/listing_base.h"
#include "listing/text/text_rules.h"
#include "listing/walk/Unit_Function.h"
#include "listing/walk/file_list.h"

namespace kobrana {
namespace {

constexpr Column kColumns[] = {Column::NameColumn, Column::PathColumn, Column::MapColumn};

// A run that did not list the directory says so in the first panel instead of a count, so that
// it never passes for a complete listing.
void ShowIncompleteRun(ListingWindow& window, const std::string& text) {
    window.setStatusText(StatusPanel::FileNames, text);
    window.setStatusText(StatusPanel::FilePaths, {});
}

// Panel 1 of a run that filled the columns.
std::string FileNamesPanelText(ScanOutcome outcome, std::size_t count, std::string_view mask) {
    if (outcome == ScanOutcome::Incomplete) return IncompleteText();
    // A newcomer's "*.txt *.md" lists nothing, and a count of 0 would not say why.
    if (count == 0 && LooksSeparatedByBlanks(mask)) return MaskSeparatorHintText();
    return FileNameCountText(count);
}

void ClearColumns(ListingWindow& window) {
    for (Column column : kColumns) window.clearColumn(column);
}

void RunListing(ListingWindow& window) {
    ClearColumns(window);
    auto list = std::make_shared<FileList>();
    const std::string directory = window.selectedDir();
    if (directory.empty()) return ShowIncompleteRun(window, NoDirectoryChosenText());

    const std::string mask = window.maskText();
    // A stopped scan keeps only the complete beginning of the listing, yet the user last saw the
    // running count: the status says how far it got in the same number.
    std::size_t lastShownCount = 0;
    const ScanProgress progress = [&window, &lastShownCount](std::size_t filesFound) {
        lastShownCount = filesFound;
        window.showScanProgress(filesFound);
    };
    const ScanOutcome outcome =
        window.includeSubdirectories()
            ? ScanDirectoryTree(directory, *list, mask, progress, window.stopToken())
            : ScanDirectory(directory, *list, mask, progress, window.stopToken());
    const LineFormat format{
        .numbered = window.numberLines(),
        .leftOutOfPaths = window.relativePaths() ? ListingBase(directory).size() : 0};
    window.processPendingMessages();

    if (outcome == ScanOutcome::NotOpened) return ShowIncompleteRun(window, NotOpenedText());
    if (outcome == ScanOutcome::Stopped) {
        return ShowIncompleteRun(window, StoppedText(std::max(lastShownCount, list->size())));
    }
    if (outcome == ScanOutcome::OutOfMemory) {
        list.reset();  // gives back what the scan held before the status is written
        return ShowIncompleteRun(window, OutOfMemoryText());
    }
    for (Column column : kColumns) {
        window.fillColumn(column, std::make_shared<ListingColumnLines>(list, column, format));
    }
    window.setStatusText(StatusPanel::FileNames,
                         FileNamesPanelText(outcome, window.countLines(Column::NameColumn), mask));
    window.setStatusText(StatusPanel::FilePaths,
                         FilePathCountText(window.countLines(Column::NameColumn)));
}

}  // namespace

void GenerateListing(ListingWindow& window) {
    try {
        RunListing(window);
    } catch (const std::bad_alloc&) {
        // What the run held is given back by now; the columns show nothing of it.
        ClearColumns(window);
        ShowIncompleteRun(window, OutOfMemoryText());
    }
}

}  // namespace kobrana
