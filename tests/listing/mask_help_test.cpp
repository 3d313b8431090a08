// What the mask box tells and offers: the rules in its tooltip, and the masks used this session.
#include "listing/mask_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kobrana::MaskBoxToolTip;
using kobrana::MaskChoices;

std::vector<std::string> WithPresets(std::vector<std::string> used) {
    used.insert(used.end(), {"*.*", "*.txt", "*.jpg", "*.gif", "*.png", "*.rar"});
    return used;
}

TEST(MaskHelp, TheTooltipGivesTheRulesAndAMaskTooWideForTheBox) {
    const std::string rules = MaskBoxToolTip("*.c", true);
    for (const char* rule : {"*", "?", ";", "；", "!名称", "!目录/", "不区分大小写"}) {
        EXPECT_NE(rules.find(rule), std::string::npos) << rule;
    }
    EXPECT_EQ(rules.find("*.c"), std::string::npos);
    EXPECT_EQ(MaskBoxToolTip("*.jpeg;*.png;*.webp", false),
              "当前掩码：*.jpeg;*.png;*.webp\n\n" + rules);
}

TEST(MaskHelp, UsedMasksGoAboveThePresetsNewestFirstAtMostTen) {
    MaskChoices choices;
    EXPECT_EQ(choices.entries(), WithPresets({}));
    choices.use("*.md");
    choices.use("*.txt");  // a preset stays where it is
    choices.use("*.TXT");  // but the same in other case is the user's own
    choices.use("");
    choices.use("  ；");
    EXPECT_EQ(choices.entries(), WithPresets({"*.TXT", "*.md"}));
    choices.use("*.md");
    EXPECT_EQ(choices.entries(), WithPresets({"*.md", "*.TXT"}));
    for (int i = 1; i <= 12; ++i) choices.use("*." + std::to_string(i));
    std::vector<std::string> newest;
    for (int i = 12; i >= 3; --i) newest.push_back("*." + std::to_string(i));
    EXPECT_EQ(choices.entries(), WithPresets(newest));
}

}  // namespace
