#include "ui/changed_directory_hint.h"

#include "listing/text/text_rules.h"
#include "ui/status_panels.h"

namespace kobrana::ui {
namespace {

constexpr int kHintPanel = 1;

}  // namespace

void ChangedDirectoryHint::runEnded(const QString& listedDirectory) {
    listed_ = listedDirectory;
    panelUnderHint_.reset();
}

void ChangedDirectoryHint::directoryChosen(const QString& directory) {
    if (listed_.isEmpty()) return;
    if (directory == listed_) {
        if (panelUnderHint_) statusBar_.setPanelText(kHintPanel, *panelUnderHint_);
        panelUnderHint_.reset();
        return;
    }
    if (!panelUnderHint_) panelUnderHint_ = statusBar_.panelText(kHintPanel);
    statusBar_.setPanelText(kHintPanel, QString::fromStdString(DirectoryChangedText()));
}

}  // namespace kobrana::ui
