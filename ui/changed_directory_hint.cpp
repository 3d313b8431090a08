/*
 * Gives the hint rule the chosen directory and panel 1's current text, and rewrites the panel only
 * when the rule returns a text.
 */
#include "ui/changed_directory_hint.h"

#include "ui/status_panels.h"

namespace kobrana::ui {
namespace {

constexpr int kHintPanel = 1;

}  // namespace

void ChangedDirectoryHint::directoryChosen(const QString& directory) {
    const std::optional<std::string> shown = hint_.directoryChosen(
        directory.toStdString(), statusBar_.panelText(kHintPanel).toStdString());
    if (shown) statusBar_.setPanelText(kHintPanel, QString::fromStdString(*shown));
}

}  // namespace kobrana::ui
