// The mask box's drop-down: the masks used this session above the presets.
#include "form/mask_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kobrana::form::MaskChoices;

std::vector<std::string> WithPresets(std::vector<std::string> used) {
    used.insert(used.end(), {"*.*", "*.txt", "*.jpg", "*.gif", "*.png", "*.rar"});
    return used;
}

TEST(MaskChoices, UsedMasksGoAboveThePresetsNewestFirstAtMostTen) {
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
