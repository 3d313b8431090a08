#pragma once

#include <QString>
#include <optional>

namespace kobrana::ui {

class StatusPanels;

/// Says in status panel 1 that the columns list another directory than the one chosen since, so
/// that the caption is never taken for the name of what the columns show. The columns stay as
/// they are, since they may hold edits; the next run replaces the hint with its own status.
class ChangedDirectoryHint {
  public:
    explicit ChangedDirectoryHint(StatusPanels& statusBar) : statusBar_(statusBar) {}

    /// A run ended; `listedDirectory` is the directory the columns now list, or empty when the
    /// run left them empty.
    void runEnded(const QString& listedDirectory);
    /// The user chose `directory`.
    void directoryChosen(const QString& directory);

  private:
    StatusPanels& statusBar_;
    QString listed_;
    /// Panel 1's text from before the hint, given back when the listed directory is chosen again.
    std::optional<QString> panelUnderHint_;
};

}  // namespace kobrana::ui
