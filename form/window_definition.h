#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kobrana::form {

/// What a control of the main window is; each window makes it from its own toolkit's parts.
enum class ControlKind {
    Label,
    StatusBar,
    PushButton,
    Edit,
    TabControl,
    TabPage,
    GroupBox,
    DropDown,  ///< an editable drop-down list
    CheckBox,
    Splitter,
    TextColumn,  ///< one of the three multi-line columns of a listing
    FindBar,
};

/// How a control is docked in its parent: not at all (it stands at its rectangle), along an
/// edge, or filling what the others leave.
enum class Align { None, Top, Bottom, Left, Client };

/// The mouse pointer over a control.
enum class Pointer { Arrow, Help, Hand };

/// A rectangle at 96 dpi, in its parent's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

/// A control does not take the focus with Tab.
inline constexpr int kNoTabOrder = -1;

/// One control of the main window as its definition gives it.
struct ControlDefinition {
    std::string_view name;
    ControlKind kind;
    /// The control it stands in; the window itself is kFormName.
    std::string_view parent;
    /// Its place at 96 dpi; for a docked control the place it has when the window opens, empty
    /// for one whose size the window's toolkit decides (a page, the find bar).
    Rect rect{};
    Align align = Align::None;
    /// Its text at start, in UTF-8: a button's or a label's caption, an edit field's text, a
    /// page's tab.
    std::string caption{};
    /// Its place among its parent's children when Tab goes round, or kNoTabOrder.
    int tabOrder = kNoTabOrder;
    bool visible = true;
    Pointer pointer = Pointer::Arrow;
    /// A column's heading: what it is called, and the name its text is offered to be saved as.
    std::string_view heading{};
};

/// The window's own name, the parent of the controls that stand in it directly.
inline constexpr std::string_view kFormName = "Form1";
/// The client area, in which the controls stand, at 96 dpi; the window is not resizable.
inline constexpr Size kClientSize{814, 506};
/// The program's identifier; the web links carry it.
inline constexpr std::string_view kSoftName = "Kobrana";
/// The folder dialog's title when 浏览目录 chooses the directory to list.
inline constexpr std::string_view kDirectoryDialogTitle = "选择存储目录";
/// The width of the status bar's first panel at 96 dpi; the second takes the rest.
inline constexpr int kFirstStatusPanelWidth = 250;
/// The narrowest the splitter leaves the first and the last column, at 96 dpi.
inline constexpr int kColumnMinimumWidth = 30;
/// What the mask box offers, the first of them chosen at start.
inline constexpr std::array<std::string_view, 6> kMaskPresets = {"*.*",   "*.txt", "*.jpg",
                                                                 "*.gif", "*.png", "*.rar"};

/// Every control of the window, in the order of the window's definition, which is also the order
/// in which a window creates them: a parent before its children, and the children of a parent
/// in their tab order, so that creating them in this order gives Tab its order in either
/// toolkit.
const std::vector<ControlDefinition>& WindowControls();
/// The place of control `name` in WindowControls(); a name the window does not have is a fault
/// of the caller and ends the program.
std::size_t ControlIndex(std::string_view name);
const ControlDefinition& ControlNamed(std::string_view name);

/// The window's caption: its name directly followed by the version text.
std::string WindowTitle(std::string_view version);
/// GroupBox2's caption at start, the columns' headings spaced out to stand above them; a chosen
/// directory's path replaces it.
std::string ColumnHeadingsCaption();

/// The controls that Tab visits at start, in the order it visits them, starting from the one
/// that has the focus when the window opens: the window's controls before those of its pages,
/// each parent's children by their tab order, the hidden ones left out.
std::vector<std::string_view> TabSequence();
/// The control with the focus when the window opens: the first that Tab visits.
std::string_view StartFocus();
/// True for the first control, in tab order, that takes the focus in a group box: the arrow keys
/// move among the controls from it to the next such one.
bool StartsGroup(const ControlDefinition& control);

}  // namespace kobrana::form
