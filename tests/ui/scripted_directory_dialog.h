#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

#include "ui/directory_dialog.h"

namespace kobrana::ui::testing {

/// Answers the folder chooser's dialog from a script instead of a person, and records what each
/// opening asked for. The real dialog is back once this goes.
class ScriptedDirectoryDialog {
  public:
    ScriptedDirectoryDialog();
    ~ScriptedDirectoryDialog();
    ScriptedDirectoryDialog(const ScriptedDirectoryDialog&) = delete;
    ScriptedDirectoryDialog& operator=(const ScriptedDirectoryDialog&) = delete;

    /// The next opening confirms `directory`.
    void choose(const QString& directory) { answers_.push_back({true, directory}); }
    /// The next opening is cancelled.
    void cancel() { answers_.push_back({false, {}}); }

    const std::vector<DirectoryDialogRequest>& requests() const { return requests_; }

  private:
    std::optional<QString> answer(const DirectoryDialogRequest& request);

    struct Answer {
        bool confirmed;
        QString directory;
    };

    std::deque<Answer> answers_;
    std::vector<DirectoryDialogRequest> requests_;
};

}  // namespace kobrana::ui::testing
