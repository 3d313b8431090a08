/*
 * Puts a script in place of the folder dialog for as long as the object lives: the constructor
 * registers answer() and the destructor registers an empty function. Each opening is recorded
 * first, then takes the oldest queued answer.
 */
#include "tests/ui/scripted_directory_dialog.h"

#include <gtest/gtest.h>

namespace kobrana::ui::testing {

ScriptedDirectoryDialog::ScriptedDirectoryDialog() {
    AnswerDirectoryDialogForTesting(
        [this](const DirectoryDialogRequest& request) { return answer(request); });
}

ScriptedDirectoryDialog::~ScriptedDirectoryDialog() { AnswerDirectoryDialogForTesting({}); }

std::optional<QString> ScriptedDirectoryDialog::answer(const DirectoryDialogRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) {
        // An opening without a scripted answer fails the test but returns like a cancelled dialog,
        // so the calling code can finish.
        ADD_FAILURE() << "the directory dialog opened more often than the test expected";
        return std::nullopt;
    }
    const Answer next = answers_.front();
    answers_.pop_front();
    if (!next.confirmed) return std::nullopt;
    return next.directory;
}

}  // namespace kobrana::ui::testing
