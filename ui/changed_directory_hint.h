#pragma once

#include <QString>

#include "form/run_directory_hint.h"

namespace kobrana::ui {

class StatusPanels;

/// The window's 目录已更改 hint (see form::ChangedDirectoryHint), in status panel 1.
class ChangedDirectoryHint {
  public:
    explicit ChangedDirectoryHint(StatusPanels& statusBar) : statusBar_(statusBar) {}

    /// A run ended; `listedDirectory` is the directory the columns now list, or empty when the
    /// run left them empty.
    void runEnded(const QString& listedDirectory) { hint_.runEnded(listedDirectory.toStdString()); }
    /// The user chose `directory`.
    void directoryChosen(const QString& directory);

  private:
    StatusPanels& statusBar_;
    form::ChangedDirectoryHint hint_;
};

}  // namespace kobrana::ui
