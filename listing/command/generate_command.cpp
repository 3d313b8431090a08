#include "listing/command/generate_command.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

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

ScanOutcome RunListing(ListingWindow& window) {
    ClearColumns(window);
    const std::string directory = window.selectedDir();
    if (directory.empty()) {
        ShowIncompleteRun(window, NoDirectoryChosenText());
        return ScanOutcome::NotOpened;
    }

    const std::string mask = window.maskText();
    const bool nulEnded = window.nulEndedLines();
    const NameForm form = nulEnded ? NameForm::Raw : NameForm::Shown;
    auto list = std::make_shared<FileList>(form);
    const LineFormat format{
        .numbered = window.numberLines(),
        .leftOutOfPaths = window.relativePaths() ? ListingBase(directory, form).size() : 0,
        .lineEnd = nulEnded ? '\0' : '\n'};
    // The beginning listed so far is final, so the window may show it while the scan goes on.
    std::size_t shownBeginning = 0;
    const ScanProgress progress = [&](std::size_t filesFound) {
        if (filesFound > shownBeginning) {
            shownBeginning = filesFound;
            for (Column column : kColumns) {
                window.showListedBeginning(
                    column, std::make_shared<ListingColumnLines>(list, column, format));
            }
        }
        window.showScanProgress(filesFound);
    };
    const AwaitedDirectoryReport awaited = [&window](std::string_view awaitedDirectory) {
        window.showAwaitedDirectory(awaitedDirectory);
    };
    const ScanOutcome outcome =
        window.includeSubdirectories()
            ? ScanDirectoryTree(directory, *list, mask, progress, window.stopToken(), awaited)
            : ScanDirectory(directory, *list, mask, progress, window.stopToken(), awaited);
    window.processPendingMessages();

    if (outcome == ScanOutcome::NotOpened) {
        ShowIncompleteRun(window, NotOpenedText());
        return outcome;
    }
    if (outcome == ScanOutcome::OutOfMemory) {
        list.reset();  // gives back what the scan held before the status is written
        ClearColumns(window);
        ShowIncompleteRun(window, OutOfMemoryText());
        return outcome;
    }
    for (Column column : kColumns) {
        window.fillColumn(column, std::make_shared<ListingColumnLines>(list, column, format));
    }
    // A stopped run keeps the listing's complete beginning, and says how much of it there is.
    const std::size_t listed = window.countLines(Column::NameColumn);
    if (outcome == ScanOutcome::Stopped) {
        ShowIncompleteRun(window, StoppedText(listed));
        return outcome;
    }
    window.setStatusText(StatusPanel::FileNames, FileNamesPanelText(outcome, listed, mask));
    window.setStatusText(StatusPanel::FilePaths, FilePathCountText(listed));
    return outcome;
}

}  // namespace

ScanOutcome GenerateListing(ListingWindow& window) {
    try {
        return RunListing(window);
    } catch (const std::bad_alloc&) {
        // What the run held is given back by now; the columns show nothing of it.
        ClearColumns(window);
        ShowIncompleteRun(window, OutOfMemoryText());
        return ScanOutcome::OutOfMemory;
    }
}

}  // namespace kobrana
