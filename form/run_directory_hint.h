#pragma once

#include <optional>
#include <string>

namespace kobrana::form {

/// Says in status panel 1 that the columns list another directory than the one chosen since, so
/// that the caption is never taken for the name of what the columns show. The columns stay as
/// they are, since they may hold edits; the next run replaces the hint with its own status.
/// Text is UTF-8; a directory is compared as the window shows it.
class ChangedDirectoryHint {
  public:
    /// A run ended; `listedDirectory` is the directory the columns now list, or empty when the
    /// run left them empty.
    void runEnded(std::string listedDirectory);
    /// The user chose `directory` while panel 1 shows `panelText`: what panel 1 shows now, or
    /// nothing when it stays as it is.
    std::optional<std::string> directoryChosen(const std::string& directory,
                                               const std::string& panelText);

  private:
    std::string listed_;
    /// Panel 1's text from before the hint, given back when the listed directory is chosen again.
    std::optional<std::string> panelUnderHint_;
};

}  // namespace kobrana::form
