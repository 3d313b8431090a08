/*
 * Puts together a UTF-8 tooltip from a fixed summary of the rules, led by the whole mask when
 * `maskFits` is false.
 */
#include "listing/mask/mask_help.h"

namespace kobrana {

std::string MaskBoxToolTip(std::string_view mask, bool maskFits) {
    std::string tip;
    if (!maskFits) {
        tip += "当前掩码：";
        tip += mask;
        tip += "\n\n";
    }
    tip +=
        "* 代表任意个字符，? 代表一个字符\n"
        "多个掩码用 ; 或 ； 分隔，如 *.txt;*.md\n"
        "!名称 不列出这些文件，!目录/ 不进入这些目录\n"
        "不区分大小写";
    return tip;
}

}  // namespace kobrana
