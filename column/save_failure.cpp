/*
 * Turns each kind of save failure into a fixed Chinese sentence for the user; the system's own
 * words go only into the sentence for a failure of no known kind.
 */
#include "column/save_failure.h"

namespace kobrana::column {

std::string SaveFailureText(SaveFailure failure, std::string_view detail) {
    switch (failure) {
        case SaveFailure::None:
            return {};
        case SaveFailure::Permission:
            return "没有权限写入这个文件夹或文件。";
        case SaveFailure::ReadOnlyFile:
            return "这个文件是只读的，文件没有保存。";
        case SaveFailure::ReadOnlyDisk:
            return "这个磁盘是只读的，文件没有保存。";
        case SaveFailure::DiskFull:
            return "磁盘已满，文件没有保存。";
        case SaveFailure::QuotaFull:
            return "磁盘配额已用完，文件没有保存。";
        case SaveFailure::NameNotAllowed:
            return "文件名不允许，请换一个名字。";
        case SaveFailure::NameTooLong:
            return "文件名或路径太长，请换一个短一些的名字。";
        case SaveFailure::IsDirectory:
            return "文件没有保存：这个名字是一个目录。";
        case SaveFailure::FolderMissing:
            return "文件没有保存：文件夹不存在。";
        case SaveFailure::Other:
            break;
    }
    // Other comes here, as does a value outside the enumerators, since the switch has no default.
    return "文件没有保存：" + std::string(detail);
}

}  // namespace kobrana::column
