/*
 * Works out panel 1's text when the chosen directory changes, from the listed directory and the
 * text the hint covered.
 */
#include "form/run_directory_hint.h"

#include <utility>

#include "listing/text/text_rules.h"

namespace kobrana::form {

void ChangedDirectoryHint::runEnded(std::string listedDirectory) {
    listed_ = std::move(listedDirectory);
    panelUnderHint_.reset();
}

std::optional<std::string> ChangedDirectoryHint::directoryChosen(const std::string& directory,
                                                                 const std::string& panelText) {
    if (listed_.empty()) return std::nullopt;
    if (directory == listed_) {
        std::optional<std::string> underHint = std::move(panelUnderHint_);
        // Moving out of an optional leaves it engaged, so without the reset the next change would
        // store no new text.
        panelUnderHint_.reset();
        return underHint;
    }
    if (!panelUnderHint_) panelUnderHint_ = panelText;
    return DirectoryChangedText();
}

}  // namespace kobrana::form
