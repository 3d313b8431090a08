#pragma once

#include <string>
#include <string_view>

namespace kobrana::form {

/// What a save-as asks of the window's file dialog, in UTF-8. The dialog opens in the user's
/// documents folder, or where the system likes when there is none, and asks before it replaces
/// a file.
struct SaveAsOffer {
    std::string title{};
    /// The file name offered, such as 文件路径.txt.
    std::string offeredName{};
    /// The file type the dialog shows first, by name and suffix (without its dot); a name typed
    /// without a suffix gets this one. All files are offered second.
    std::string typeName{};
    std::string suffix{};
};

/// 保存为… of a column: its text under the column's heading, as a text file.
SaveAsOffer ColumnSaveOffer(std::string_view heading);

/// 全部保存为 CSV… of the columns: all three and their files' facts, as one table.
SaveAsOffer TableSaveOffer();

/// The second type every save dialog offers, by name.
inline constexpr std::string_view kAllFilesTypeName = "所有文件";
/// The title of the box that says why a save failed.
inline constexpr std::string_view kSaveFailureTitle = "无法保存";

/// A type as the dialog lists it: "文本文件 (*.txt)".
std::string FileTypeLabel(std::string_view name, std::string_view pattern);

/// Saves as every window does: asks `askForPath(offer)` for a path, writes there with
/// `write(path)`, and where that fails (its outcome's saved() is false) tells it with
/// `tellFailure(path, outcome)`. Nothing is written when the user cancels.
template <typename AskForPath, typename Write, typename TellFailure>
void SaveAs(const SaveAsOffer& offer, AskForPath&& askForPath, Write&& write,
            TellFailure&& tellFailure) {
    const auto path = askForPath(offer);
    if (!path) return;
    const auto outcome = write(*path);
    if (!outcome.saved()) tellFailure(*path, outcome);
}

}  // namespace kobrana::form
