/*
 * Builds the mask box's tooltip and keeps the masks offered for choosing: `use` puts a mask at the
 * front of `used_`, and `entries` returns a copy of those followed by the presets.
 */
#include "mask_help.h"

#include <algorithm>

#include "mask_parts.h"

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

void MaskChoices::use(std::string_view mask) {
    if (SplitMask(mask).empty()) return;
    if (std::find(kMaskPresets.begin(), kMaskPresets.end(), mask) != kMaskPresets.end()) return;
    // Erasing the earlier entry first moves a repeated mask to the front instead of listing it
    // twice.
    std::erase(used_, mask);
    used_.insert(used_.begin(), std::string(mask));
    if (used_.size() > kMostUsed) used_.pop_back();
}

std::vector<std::string> MaskChoices::entries() const {
    std::vector<std::string> entries = used_;
    entries.insert(entries.end(), kMaskPresets.begin(), kMaskPresets.end());
    return entries;
}

}  // namespace kobrana
