/*
 * Fills in the names, type and suffix that the two save dialogs offer, and formats a file type's
 * label.
 */
#include "form/save_flow.h"

namespace kobrana::form {

SaveAsOffer ColumnSaveOffer(std::string_view heading) {
    // The suffix has no dot but the offered name has, so a change of type must touch both.
    return {.title = "保存为",
            .offeredName = std::string(heading) + ".txt",
            .typeName = "文本文件",
            .suffix = "txt"};
}

SaveAsOffer TableSaveOffer() {
    return {.title = "全部保存为 CSV",
            .offeredName = "文件列表.csv",
            .typeName = "CSV 文件",
            .suffix = "csv"};
}

std::string FileTypeLabel(std::string_view name, std::string_view pattern) {
    return std::string(name) + " (" + std::string(pattern) + ")";
}

}  // namespace kobrana::form
