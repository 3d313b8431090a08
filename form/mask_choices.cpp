/*
 * Keeps the masks used lately, newest first and without duplicates, and lists them ahead of the
 * presets.
 */
#include "form/mask_choices.h"

#include <algorithm>

#include "form/window_definition.h"
#include "listing/mask/mask_parts.h"

namespace kobrana::form {

void MaskChoices::use(std::string_view mask) {
    // A mask without parts is not worth remembering.
    if (SplitMask(mask).empty()) return;
    if (std::find(kMaskPresets.begin(), kMaskPresets.end(), mask) != kMaskPresets.end()) return;
    // Removing the old entry first moves a repeated mask to the front.
    std::erase(used_, mask);
    used_.insert(used_.begin(), std::string(mask));
    if (used_.size() > kMostUsed) used_.pop_back();
}

std::vector<std::string> MaskChoices::entries() const {
    std::vector<std::string> entries = used_;
    entries.insert(entries.end(), kMaskPresets.begin(), kMaskPresets.end());
    return entries;
}

}  // namespace kobrana::form
