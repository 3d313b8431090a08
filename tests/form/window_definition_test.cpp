/*
 * Pins down the form's description: the control table that WindowControls() returns and what is
 * derived from it, such as lookup by name, the Tab sequence, group starts and captions. The cases
 * don't depend on one another; they share only the table, which they walk or reach through
 * ControlNamed(). The first two state rules for whatever controls the table holds, while the
 * others spell out names, positions and texts, so a deliberate change to the window has to be made
 * here too.
 */
#include "form/window_definition.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kobrana::form {
namespace {

TEST(WindowDefinition, NamesAreUniqueAndEveryParentIsDefinedBeforeItsChildren) {
    // Only the form's own name is there at first, so the first control must have the form as its
    // parent, and no control may reuse that name.
    std::set<std::string_view> defined = {kFormName};
    for (const ControlDefinition& control : WindowControls()) {
        EXPECT_TRUE(defined.contains(control.parent)) << control.name << " in " << control.parent;
        EXPECT_TRUE(defined.insert(control.name).second) << control.name << " twice";
        // Comparing addresses shows that the lookup returns the table's own entry, not an equal
        // copy.
        EXPECT_EQ(&ControlNamed(control.name), &control);
    }
}

// Creating the controls in the definition's order must give Tab its order, in either toolkit.
TEST(WindowDefinition, EachParentsChildrenComeInTheirTabOrder) {
    for (const ControlDefinition& parent : WindowControls()) {
        // Starting at -1 lets 0 be the first tab order. Gaps pass, as in 0, 2, 5, but two siblings
        // with the same number fail.
        int last = -1;
        for (const ControlDefinition& child : WindowControls()) {
            if (child.parent != parent.name || child.tabOrder == kNoTabOrder) continue;
            EXPECT_GT(child.tabOrder, last) << child.name;
            last = child.tabOrder;
        }
    }
}

TEST(WindowDefinition, TabStartsOnExitAndVisitsTheShownControls) {
    // The hidden Edit_SoftVer and the group boxes are no stops, while PageControl1 is one itself.
    const std::vector<std::string_view> expected = {
        "Button1", "Button2",         "PageControl1",
        "Button3", "ComboBox_F",      "CheckBox_shuziqianzhui",
        "Button4", "CheckBox_ZiMuLu", "CheckBox_xiangduilujing",
        "Memo1",   "Memo2",           "Memo3"};
    EXPECT_EQ(TabSequence(), expected);
    EXPECT_EQ(StartFocus(), "Button1");
}

TEST(WindowDefinition, TheFirstControlOfEachGroupBoxStartsAGroup) {
    std::vector<std::string_view> starts;
    for (const ControlDefinition& control : WindowControls()) {
        if (StartsGroup(control)) starts.push_back(control.name);
    }
    EXPECT_EQ(starts, (std::vector<std::string_view>{"Button3", "Memo1"}));
}

// The columns and the splitter fill their group box side by side, with the group's frame round
// them: the same margin left and right.
TEST(WindowDefinition, TheColumnsFillTheirGroupSideBySide) {
    const Rect group = ControlNamed("GroupBox2").rect;
    // Holds where the next column must begin: were Memo1 at 8 and 100 wide, Splitter1 would have
    // to start at 108.
    int right = ControlNamed("Memo1").rect.left;
    for (const char* name : {"Memo1", "Splitter1", "Memo2", "Memo3"}) {
        const Rect column = ControlNamed(name).rect;
        EXPECT_EQ(column.left, right) << name;
        EXPECT_EQ(column.top, ControlNamed("Memo1").rect.top) << name;
        EXPECT_EQ(column.height, ControlNamed("Memo1").rect.height) << name;
        right = column.left + column.width;
    }
    EXPECT_EQ(group.width - right, ControlNamed("Memo1").rect.left);
    // The groups stack on the first page, the tab control above the bottom row.
    const Rect options = ControlNamed("GroupBox1").rect;
    EXPECT_EQ(group.top, options.top + options.height);
    EXPECT_EQ(ControlNamed("PageControl1").rect.width, kClientSize.width);
    EXPECT_EQ(ControlNamed("StatusBar1").rect.top + ControlNamed("StatusBar1").rect.height,
              kClientSize.height);
}

TEST(WindowDefinition, CaptionsAndTextsAtStart) {
    EXPECT_EQ(WindowTitle("1.0.20131114"), "Marvessa1.0.20131114");
    EXPECT_EQ(ControlNamed("Edit_SoftVer").caption, "1.0.20131114");
    EXPECT_FALSE(ControlNamed("Edit_SoftVer").visible);
    EXPECT_EQ(ControlNamed("ComboBox_F").caption, kMaskPresets.front());
    const std::string headings = ColumnHeadingsCaption();
    EXPECT_EQ(ControlNamed("GroupBox2").caption, headings);
    EXPECT_EQ(headings, "文件名" + std::string(39, ' ') + "文件路径" + std::string(89, ' ') +
                            "文件名=文件路径");
    EXPECT_EQ(ControlNamed("Memo2").heading, "文件路径");
    EXPECT_EQ(ControlNamed("Label1").caption.find("Vennoria "), 0u);
    EXPECT_NE(ControlNamed("Label1").caption.find("  我为人人 人人为我"), std::string::npos);
    EXPECT_EQ(ControlNamed("Label2").pointer, Pointer::Help);
    EXPECT_EQ(ControlNamed("Label1").pointer, Pointer::Hand);
}

TEST(WindowDefinitionDeath, AControlTheWindowDoesNotHaveIsAFault) {
    // The empty pattern matches any message, so only the death itself is checked.
    EXPECT_DEATH(ControlNamed("Button9"), "");
}

}  // namespace
}  // namespace kobrana::form
