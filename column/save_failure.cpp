/*
 * Turns the kind of a failed save into a fixed sentence, adding the system's own words only when
 * no kind fits.
 */
#include "column/save_failure.h"

namespace kobrana::column {

std::string SaveFailureText(SaveFailure failure, std::string_view detail) {
    switch (failure) {
        case SaveFailure::None:
            return {};
        case SaveFailure::Permission:
            return "没有权限写入这个文件夹或文件。";
        case SaveFailure::DiskFull:
            return "磁盘已满，文件没有保存。";
        case SaveFailure::NameNotAllowed:
            return "文件名不允许，请换一个名字。";
        case SaveFailure::Other:
            break;
    }
    // Other breaks out of the switch to get here.
    return "文件没有保存：" + std::string(detail);
}

}  // namespace kobrana::column
