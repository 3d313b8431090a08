// What the mask box tells: the rules of masks in its tooltip.
#include "listing/mask/mask_help.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kobrana::MaskBoxToolTip;

TEST(MaskHelp, TheTooltipGivesTheRulesAndAMaskTooWideForTheBox) {
    const std::string rules = MaskBoxToolTip("*.c", true);
    for (const char* rule : {"*", "?", ";", "；", "!名称", "!目录/", "不区分大小写"}) {
        EXPECT_NE(rules.find(rule), std::string::npos) << rule;
    }
    EXPECT_EQ(rules.find("*.c"), std::string::npos);
    EXPECT_EQ(MaskBoxToolTip("*.jpeg;*.png;*.webp", false),
              "当前掩码：*.jpeg;*.png;*.webp\n\n" + rules);
}

}  // namespace
