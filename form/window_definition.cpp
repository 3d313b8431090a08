/*
 * Holds the table of the window's controls and answers questions about it: a control by name, the
 * order in which Tab visits them, the first focus, and whether a control opens a group. The table
 * is built once, on the first call of WindowControls(), and does not change after that, so
 * pointers, references and indexes into it stay good. Controls name their parent, and the tree is
 * walked by searching the table for a parent's children; kFormName is the root and has no entry of
 * its own.
 */
#include "form/window_definition.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "program/program_version.h"
#include "program/web_addresses.h"

namespace kobrana::form {
namespace {

using enum ControlKind;

// Each heading serves both its column and the group box's caption, so the two agree.
constexpr std::string_view kNameHeading = "文件名";
constexpr std::string_view kPathHeading = "文件路径";
constexpr std::string_view kMapHeading = "文件名=文件路径";

// Controls that Tab gives the focus to; the others only show or hold.
bool TakesFocus(ControlKind kind) {
    // A new kind falls to the default, and Tab skips it until it is added here. Containers such as
    // GroupBox answer false, but AddTabStops() still goes through their children.
    switch (kind) {
        case PushButton:
        case Edit:
        case TabControl:
        case DropDown:
        case CheckBox:
        case TextColumn:
            return true;
        default:
            return false;
    }
}

// An entry's position is the index ControlIndex() returns, so moving entries changes the indexes.
// Rectangles are left, top, width and height within the parent, and the columns meet edge to edge:
// Memo1 ends at 2 + 159 = 161, where the splitter starts; its 3 pixels lead to Memo2 at 164, and
// 164 + 309 = 473 is where Memo3 starts.
std::vector<ControlDefinition> Definition() {
    const std::string aboutLine = "Vennoria " + program::SiteHost() + "  我为人人 人人为我";
    return {
        {.name = "Label2",
         .kind = Label,
         .parent = kFormName,
         .rect = {20, 457, 180, 12},
         .caption = "我为人人,人人为我 -》 点击进入",
         .pointer = Pointer::Help},
        {.name = "StatusBar1", .kind = StatusBar, .parent = kFormName, .rect = {0, 487, 814, 19}},
        {.name = "Button1",
         .kind = PushButton,
         .parent = kFormName,
         .rect = {731, 452, 75, 25},
         .caption = "退出",
         .tabOrder = 1},
        {.name = "Edit_SoftVer",
         .kind = Edit,
         .parent = kFormName,
         .rect = {487, 454, 121, 20},
         .caption = program::kVersionText,
         .tabOrder = 2,
         .visible = false},
        {.name = "Button2",
         .kind = PushButton,
         .parent = kFormName,
         .rect = {641, 452, 75, 25},
         .caption = "软件更新",
         .tabOrder = 3},
        {.name = "PageControl1",
         .kind = TabControl,
         .parent = kFormName,
         .rect = {0, 0, 814, 441},
         .align = Align::Top,
         .tabOrder = 4},
        {.name = "TabSheet1",
         .kind = TabPage,
         .parent = "PageControl1",
         .align = Align::Client,
         .caption = "文件目录列表生成"},
        {.name = "GroupBox1",
         .kind = GroupBox,
         .parent = "TabSheet1",
         .rect = {0, 0, 806, 81},
         .align = Align::Top,
         .caption = "选项",
         .tabOrder = 0},
        {.name = "Button3",
         .kind = PushButton,
         .parent = "GroupBox1",
         .rect = {16, 32, 75, 25},
         .caption = "浏览目录",
         .tabOrder = 0},
        {.name = "ComboBox_F",
         .kind = DropDown,
         .parent = "GroupBox1",
         .rect = {128, 34, 57, 20},
         .caption = std::string(kMaskPresets.front()),
         .tabOrder = 1},
        {.name = "CheckBox_shuziqianzhui",
         .kind = CheckBox,
         .parent = "GroupBox1",
         .rect = {280, 37, 97, 17},
         .caption = "数字前缀",
         .tabOrder = 2},
        {.name = "Button4",
         .kind = PushButton,
         .parent = "GroupBox1",
         .rect = {712, 32, 75, 25},
         .caption = "生成",
         .tabOrder = 3},
        {.name = "CheckBox_ZiMuLu",
         .kind = CheckBox,
         .parent = "GroupBox1",
         .rect = {208, 37, 66, 17},
         .caption = "子目录",
         .tabOrder = 4},
        // In the free room right of 数字前缀, looking as it does; Tab reaches it after 子目录.
        {.name = "CheckBox_xiangduilujing",
         .kind = CheckBox,
         .parent = "GroupBox1",
         .rect = {384, 37, 97, 17},
         .caption = "相对路径",
         .tabOrder = 5},
        {.name = "GroupBox2",
         .kind = GroupBox,
         .parent = "TabSheet1",
         .rect = {0, 81, 806, 329},
         .align = Align::Client,
         .caption = ColumnHeadingsCaption(),
         .tabOrder = 1},
        // The splitter moves the right edge of Memo1; Memo2 keeps its width and Memo3 takes the
        // rest.
        {.name = "Splitter1",
         .kind = Splitter,
         .parent = "GroupBox2",
         .rect = {161, 15, 3, 312},
         .align = Align::Left},
        {.name = "Memo1",
         .kind = TextColumn,
         .parent = "GroupBox2",
         .rect = {2, 15, 159, 312},
         .align = Align::Left,
         .tabOrder = 0,
         .heading = kNameHeading},
        {.name = "Memo2",
         .kind = TextColumn,
         .parent = "GroupBox2",
         .rect = {164, 15, 309, 312},
         .align = Align::Left,
         .tabOrder = 1,
         .heading = kPathHeading},
        {.name = "Memo3",
         .kind = TextColumn,
         .parent = "GroupBox2",
         .rect = {473, 15, 331, 312},
         .align = Align::Client,
         .tabOrder = 2,
         .heading = kMapHeading},
        {.name = "TabSheet2",
         .kind = TabPage,
         .parent = "PageControl1",
         .align = Align::Client,
         .caption = "关于我们",
         .visible = false},
        {.name = "GroupBox3",
         .kind = GroupBox,
         .parent = "TabSheet2",
         .rect = {0, 0, 806, 410},
         .align = Align::Client,
         .tabOrder = 0},
        {.name = "Label1",
         .kind = Label,
         .parent = "GroupBox3",
         .rect = {232, 184, 252, 12},
         .caption = aboutLine,
         .pointer = Pointer::Hand},
        // Under the columns, shown only while the user finds text in one of them.
        {.name = "FindBar1",
         .kind = FindBar,
         .parent = "GroupBox2",
         .align = Align::Bottom,
         .visible = false},
    };
}

// The children of `parent` in the order Tab visits them; those of no tab order after the others.
std::vector<const ControlDefinition*> ChildrenInTabOrder(std::string_view parent) {
    std::vector<const ControlDefinition*> children;
    for (const ControlDefinition& control : WindowControls()) {
        if (control.parent == parent) children.push_back(&control);
    }
    // Stable, so controls with equal keys keep the table's order. kNoTabOrder becomes INT_MAX,
    // which puts its controls last whatever the constant's value.
    std::ranges::stable_sort(children, {}, [](const ControlDefinition* control) {
        return control->tabOrder == kNoTabOrder ? INT_MAX : control->tabOrder;
    });
    return children;
}

void AddTabStops(std::string_view parent, std::vector<std::string_view>& sequence) {
    for (const ControlDefinition* child : ChildrenInTabOrder(parent)) {
        // A hidden control takes its whole subtree out: with TabSheet2 go GroupBox3 and Label1.
        if (!child->visible) continue;
        // A control comes before its own children: PageControl1, then Button3 and the rest of
        // GroupBox1, then the columns.
        if (TakesFocus(child->kind)) sequence.push_back(child->name);
        AddTabStops(child->name, sequence);
    }
}

}  // namespace

const std::vector<ControlDefinition>& WindowControls() {
    // Definition() must not look up controls through this function, since entering a static's
    // initialisation again from within it is undefined.
    static const std::vector<ControlDefinition> controls = Definition();
    return controls;
}

std::size_t ControlIndex(std::string_view name) {
    const std::vector<ControlDefinition>& controls = WindowControls();
    const auto found = std::ranges::find(controls, name, &ControlDefinition::name);
    // An unknown name ends the program, so callers can use the index unchecked. kFormName counts
    // as unknown too.
    if (found == controls.end()) std::abort();
    return static_cast<std::size_t>(found - controls.begin());
}

const ControlDefinition& ControlNamed(std::string_view name) {
    return WindowControls()[ControlIndex(name)];
}

std::string WindowTitle(std::string_view version) { return "Marvessa" + std::string(version); }

std::string ColumnHeadingsCaption() {
    // The group box has one caption for three columns, so blanks hold the headings apart; a
    // heading of another length moves those after it.
    return std::string(kNameHeading) + std::string(39, ' ') + std::string(kPathHeading) +
           std::string(89, ' ') + std::string(kMapHeading);
}

std::vector<std::string_view> TabSequence() {
    std::vector<std::string_view> sequence;
    AddTabStops(kFormName, sequence);
    return sequence;
}

// front() needs a list that is not empty. Button1 provides for that and is the answer: of the
// form's visible controls that take the focus it has the lowest tab order, 1.
std::string_view StartFocus() { return TabSequence().front(); }

bool StartsGroup(const ControlDefinition& control) {
    // The parent is compared with the form first, because ControlNamed() would end the program on
    // kFormName.
    if (!TakesFocus(control.kind) || control.parent == kFormName ||
        ControlNamed(control.parent).kind != GroupBox) {
        return false;
    }
    for (const ControlDefinition* sibling : ChildrenInTabOrder(control.parent)) {
        // Compares addresses, so `control` must be the table's own entry; a copy gives false. In
        // GroupBox1, Button3 gives true and ComboBox_F false.
        if (TakesFocus(sibling->kind)) return sibling == &control;
    }
    return false;
}

}  // namespace kobrana::form
