/*
 * Builds the form from a table of control definitions, lays it out for the monitor's DPI and turns
 * window messages into actions. Create() makes the object and its window; FormProcedure finds the
 * object through the window's user data and hands messages to handle(), and pages pass their
 * controls' notifications up to it. Sizes are kept in 96-DPI units until scaled() makes pixels of
 * them, so a change of DPI repeats font, layout and fit in that order. A listing runs inside
 * Button4Click(), and close() meanwhile only asks it to stop. The object deletes itself at
 * WM_NCDESTROY.
 */
#include "win32/main_form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <string_view>

#include "column/csv_table.h"
#include "form/screen_fit.h"
#include "form/window_definition.h"
#include "listing/command/generate_command.h"
#include "listing/text/text_rules.h"
#include "win32/browse_for_directory.h"
#include "win32/column_control.h"
#include "win32/column_saver.h"
#include "win32/create_param.h"
#include "win32/find_bar.h"
#include "win32/form_listing_window.h"
#include "win32/is_directory.h"
#include "win32/scroll_info.h"
#include "win32/skin_palette.h"
#include "win32/splitter.h"
#include "win32/status_panels.h"
#include "win32/web_links.h"
#include "win32/wide_text.h"
#include "win32/window_font.h"

namespace kobrana::win32 {

// Both are read outside this class's own state: FormListingWindow::runInputs() takes the directory
// of a run from SelectedDir. SoftName is empty until FormCreate() fills it.
std::wstring SoftName;
std::wstring SelectedDir;

namespace {

constexpr wchar_t kFormClass[] = L"KobranaForm1";
constexpr wchar_t kPageClass[] = L"KobranaPage";
constexpr int kHintPanel = 1;
// There is no sizing border and no maximize box, so the controls need no layout for a size the
// user drags. fitOnScreen() computes the frame from this same style, and the two must agree for
// the client to come out right.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

namespace form = kobrana::form;
using form::ControlDefinition;
using form::ControlKind;

// The first control's id; the others follow in the order of the window's definition.
constexpr int kFirstControlId = 100;
// A drop-down's height is that of its opened list; the box itself is as high as its font.
constexpr int kDropDownListHeight = 160;

// A group box reads '&' as the mark of a shortcut key; a path must show as it is.
std::wstring LiteralCaption(std::wstring_view text) {
    // Each '&' is doubled, which the box draws as one: `R&D` becomes `R&&D`.
    std::wstring caption;
    for (const wchar_t unit : text) {
        if (unit == L'&') caption.push_back(L'&');
        caption.push_back(unit);
    }
    return caption;
}

std::wstring WindowText(HWND window) {
    // The buffer has one unit for the terminator. Returning c_str() builds the result up to the
    // first null, so that unit does not count in the length of the string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.c_str();
}

// Both classes are registered from one structure. Between the two calls only the procedure, the
// icon and the name change, so a page has the form's cursor and background.
void RegisterWindowClasses(WNDPROC form, WNDPROC page) {
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof(kind);
    kind.lpfnWndProc = form;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    kind.hbrBackground = FormBackgroundBrush();
    kind.hIcon = LoadIconW(kind.hInstance, MAKEINTRESOURCEW(1));
    kind.lpszClassName = kFormClass;
    RegisterClassExW(&kind);
    kind.lpfnWndProc = page;
    kind.hIcon = nullptr;
    kind.lpszClassName = kPageClass;
    RegisterClassExW(&kind);
}

}  // namespace

TForm1& TForm1::Create() {
    // A static local is initialised once, so a further form does not register the classes again.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof(controls);
        controls.dwICC = ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
        InitCommonControlsEx(&controls);
        RegisterWindowClasses(FormProcedure, PageProcedure);
        return true;
    }();
    static_cast<void>(registered);
    // The window looks after the object from here on: the pointer goes along as the creation
    // parameter, FormProcedure keeps it in the user data, and WM_NCDESTROY deletes it. WM_CREATE
    // is handled inside CreateWindowExW, so the controls are there when that call returns.
    auto* created = new TForm1();
    // The caption is set by FormCreate, as the window's definition leaves it.
    CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    form::kClientSize.width, form::kClientSize.height, nullptr, nullptr,
                    GetModuleHandleW(nullptr), created);
    return *created;
}

// The splitter's place is kept as the first column's width at 96 DPI, so it stays in proportion
// when the DPI changes.
TForm1::TForm1() : memo1Width96_(form::ControlNamed("Memo1").rect.width) {}

// Goes through the root window, so a control of the form may be passed as well. The root's user
// data is taken for a TForm1, so `window` must belong to one.
TForm1* TForm1::Of(HWND window) {
    return reinterpret_cast<TForm1*>(
        GetWindowLongPtrW(GetAncestor(window, GA_ROOT), GWLP_USERDATA));
}

// MulDiv rounds to the nearest pixel: at 144 DPI, 25 gives 37.5 and so 38.
int TForm1::scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }

void TForm1::place(HWND control, int left, int top, int width, int height) const {
    SetWindowPos(control, nullptr, scaled(left), scaled(top), scaled(width), scaled(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm1::createControl(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style,
                           int id) {
    return CreateWindowExW(0, kind, text, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

// controls_ grows as createControls() goes through the table, so during creation only controls
// defined earlier can be asked for. A parent must therefore be defined before its children.
HWND TForm1::control(std::string_view name) const { return controls_[form::ControlIndex(name)]; }

// Group boxes pass no notifications on, and pages stand beside the tab control that shows them:
// what stands in either is their parent's own.
HWND TForm1::parentFor(const ControlDefinition& definition) const {
    if (definition.parent == form::kFormName) return content_;
    const ControlDefinition& parent = form::ControlNamed(definition.parent);
    if (parent.kind == ControlKind::GroupBox || parent.kind == ControlKind::TabControl) {
        // Climbs past containers that cannot be the parent: a control in a group box on a page
        // becomes a child of the page, and a page becomes a sibling of its tab control.
        return parentFor(parent);
    }
    return control(parent.name);
}

// Controls are made with no size; layout() gives them one later. A null result means that the
// window could not be created.
HWND TForm1::createDefined(const ControlDefinition& definition, int id) {
    const HWND parent = parentFor(definition);
    const std::wstring caption = Wide(definition.caption);
    const DWORD shown = definition.visible ? WS_VISIBLE : 0;
    const auto create = [&](const wchar_t* kind, DWORD style) {
        return createControl(parent, kind, caption.c_str(), shown | style, id);
    };
    switch (definition.kind) {
        case ControlKind::Label:
            // Without SS_NOTIFY a label sends no STN_CLICKED, and onCommand() would not learn of
            // clicks on Label1 and Label2.
            return create(L"STATIC", SS_NOTIFY | SS_NOPREFIX);
        case ControlKind::StatusBar:
            // The CCS styles keep the bar from docking and sizing itself in its parent, so the
            // rectangle it is given holds.
            return create(STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER);
        case ControlKind::PushButton:
            return create(L"BUTTON", WS_TABSTOP | BS_OWNERDRAW);
        case ControlKind::Edit:
            return create(L"EDIT", WS_TABSTOP | WS_BORDER);
        case ControlKind::TabControl:
            return create(WC_TABCONTROLW, WS_TABSTOP | TCS_BUTTONS | TCS_OWNERDRAWFIXED);
        // A page is an item appended to the tab control and a window of its own beside it. Nothing
        // ties the two but order: showPage() shows TabSheet1 for item 0 and TabSheet2 for item 1,
        // so the pages must be defined in that order.
        case ControlKind::TabPage: {
            const HWND tabs = control(definition.parent);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(caption.c_str());
            SendMessageW(tabs, TCM_INSERTITEMW, SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0),
                         reinterpret_cast<LPARAM>(&item));
            return CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"",
                                   WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | shown, 0, 0, 0, 0,
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
        }
        case ControlKind::GroupBox:
            return create(L"BUTTON", BS_GROUPBOX);
        case ControlKind::DropDown:
            return create(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL);
        case ControlKind::CheckBox:
            return create(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX);
        case ControlKind::Splitter:
            // This callback and the find bar's capture `this`. The child windows are destroyed
            // before the form's WM_NCDESTROY deletes the object, so the pointer holds for as long
            // as they live.
            return CreateSplitter(parent, id, [this](int x) { moveSplitter(x); });
        case ControlKind::TextColumn:
            return ColumnControl::Create(parent, id, Wide(definition.heading));
        case ControlKind::FindBar:
            return FindBar::Create(parent, id, [this] { layoutColumns(); }).window();
    }
    return nullptr;
}

// Controls are created in the order of the window's definition, which is also the order in
// which Tab visits them.
void TForm1::createControls() {
    // The controls sit on a pane of the client's size, which scrolls when the window is made
    // smaller than that to fit the screen.
    content_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"",
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, Form1, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    int id = kFirstControlId;
    // Each definition adds one entry, even a null one, so that a position in controls_ and a
    // position in the table mean the same control. placeFixedControls() and setCursorFor() rely on
    // it.
    for (const ControlDefinition& definition : form::WindowControls()) {
        const HWND created = createDefined(definition, id++);
        // The dialog manager moves the focus with the arrow keys within a group; WS_GROUP begins a
        // new one at this control.
        if (form::StartsGroup(definition)) {
            SetWindowLongPtrW(created, GWL_STYLE, GetWindowLongPtrW(created, GWL_STYLE) | WS_GROUP);
        }
        controls_.push_back(created);
    }
    // Drawn below the controls they frame, which a child window created later is not: it goes
    // below its siblings, and the frame would clip it away.
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        if (form::WindowControls()[index].kind != ControlKind::GroupBox) continue;
        SetWindowPos(controls_[index], HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The order matters: the calls below use the named handles, and layout() measures labels with
    // the font that useFont() has made.
    nameControls();
    maskCombo.attach(ComboBox_F);
    DragAcceptFiles(Form1, TRUE);
    useFont(dpi_);
    layout();
    showPage(0);
}

// Copies handles out of controls_ for direct use, so it can run only once the table has been gone
// through.
void TForm1::nameControls() {
    Label2 = control("Label2");
    StatusBar1 = control("StatusBar1");
    Button1 = control("Button1");
    Edit_SoftVer = control("Edit_SoftVer");
    Button2 = control("Button2");
    PageControl1 = control("PageControl1");
    TabSheet1 = control("TabSheet1");
    GroupBox1 = control("GroupBox1");
    Button3 = control("Button3");
    ComboBox_F = control("ComboBox_F");
    CheckBox_shuziqianzhui = control("CheckBox_shuziqianzhui");
    Button4 = control("Button4");
    CheckBox_ZiMuLu = control("CheckBox_ZiMuLu");
    CheckBox_xiangduilujing = control("CheckBox_xiangduilujing");
    GroupBox2 = control("GroupBox2");
    Splitter1 = control("Splitter1");
    Memo1 = control("Memo1");
    Memo2 = control("Memo2");
    Memo3 = control("Memo3");
    FindBar1 = control("FindBar1");
    TabSheet2 = control("TabSheet2");
    GroupBox3 = control("GroupBox3");
    Label1 = control("Label1");
}

void TForm1::useFont(UINT dpi) {
    HFONT previous = font_;
    font_ = CreateWindowFont(dpi);
    // EnumChildWindows visits descendants at every depth, so the controls on the pages get the
    // font as well.
    EnumChildWindows(
        Form1,
        [](HWND child, LPARAM font) {
            SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(font_));
    // A control goes on drawing with the handle it was given, so the old font is deleted only
    // after the new one has been handed out. On the first call there is none.
    if (previous != nullptr) DeleteObject(previous);
}

void TForm1::growToFitText(HWND label) const {
    // Fonts other than SimSun may need a little more room than the definition's label sizes.
    RECT place{};
    GetWindowRect(label, &place);
    MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&place), 2);
    const std::wstring text = WindowText(label);
    HDC dc = GetDC(label);
    // A fresh device context has the system font selected, which would give the wrong measure. The
    // old font is selected back before the context is released.
    const HGDIOBJ old = SelectObject(dc, font_);
    SIZE needed{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &needed);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // The label only grows: text 80 pixels wide in a label of 72 makes it 80, while text of 60
    // leaves it at 72.
    SetWindowPos(label, nullptr, 0, 0, std::max(place.right - place.left, needed.cx),
                 std::max(place.bottom - place.top, needed.cy), SWP_NOMOVE | SWP_NOZORDER);
}

void TForm1::place(HWND control, const form::Rect& rect) const {
    place(control, rect.left, rect.top, rect.width, rect.height);
}

// The controls that stand where the definition puts them, in their window's parent: not docked,
// or docked in the window, whose size is fixed.
void TForm1::placeFixedControls() {
    for (std::size_t index = 0; index < controls_.size(); ++index) {
        const ControlDefinition& definition = form::WindowControls()[index];
        const bool fixed =
            definition.align == form::Align::None || definition.parent == form::kFormName;
        // Controls docked inside another control are left to layout() and layoutColumns(); a
        // definition with no width is passed over as well.
        if (!fixed || definition.rect.width == 0) continue;
        form::Rect rect = definition.rect;
        if (definition.parent != form::kFormName) {
            const ControlDefinition& parent = form::ControlNamed(definition.parent);
            // A group box is not the real parent of what stands in it (see parentFor()), so its
            // own offset is added: a control at 10 in a box at 8 goes to 18 on the page. One level
            // of group box is allowed for.
            if (parent.kind == ControlKind::GroupBox) {
                rect.left += parent.rect.left;
                rect.top += parent.rect.top;
            }
        }
        if (definition.kind == ControlKind::DropDown) rect.height = kDropDownListHeight;
        place(controls_[index], rect);
        if (definition.kind == ControlKind::Label) growToFitText(controls_[index]);
    }
}

void TForm1::layout() {
    place(content_, {0, 0, form::kClientSize.width, form::kClientSize.height});
    placeFixedControls();
    maskCombo.resized();
    SetPanelWidths(StatusBar1, scaled(form::kFirstStatusPanelWidth));

    // The pages fill the tab control below its row of buttons.
    RECT page{};
    GetWindowRect(PageControl1, &page);
    MapWindowPoints(nullptr, content_, reinterpret_cast<POINT*>(&page), 2);
    // With FALSE the message turns the tab control's window rectangle into the area it leaves for
    // a page. The rectangle is in coordinates of content_, which is the parent of the pages too.
    SendMessageW(PageControl1, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    for (HWND sheet : {TabSheet1, TabSheet2}) {
        // The pages overlap the tab control as its siblings, so they must lie above it to be seen.
        SetWindowPos(sheet, HWND_TOP, page.left, page.top, page.right - page.left,
                     page.bottom - page.top, SWP_NOACTIVATE);
    }
    const int pageWidth = page.right - page.left;
    const int pageHeight = page.bottom - page.top;

    // GroupBox1 keeps its defined height at the top of the page and GroupBox2 takes the rest.
    // layoutColumns() reads GroupBox2's rectangle back from the window, so it has to come after
    // this.
    const int options = scaled(form::ControlNamed("GroupBox1").rect.height);
    SetWindowPos(GroupBox1, nullptr, 0, 0, pageWidth, options, SWP_NOZORDER);
    SetWindowPos(GroupBox2, nullptr, 0, options, pageWidth, pageHeight - options, SWP_NOZORDER);
    layoutColumns();
    SetWindowPos(GroupBox3, nullptr, 0, 0, pageWidth, pageHeight, SWP_NOZORDER);
}

void TForm1::layoutColumns() {
    RECT group{};
    GetWindowRect(GroupBox2, &group);
    MapWindowPoints(nullptr, TabSheet1, reinterpret_cast<POINT*>(&group), 2);
    // The group's frame round the columns, as the definition leaves it.
    const form::Rect definedGroup = form::ControlNamed("GroupBox2").rect;
    const form::Rect first = form::ControlNamed("Memo1").rect;
    const form::Rect last = form::ControlNamed("Memo3").rect;
    const int left = group.left + scaled(first.left);
    const int top = group.top + scaled(first.top);
    // The margin is what the definition leaves to the right of the last column: in a group 700
    // wide, a column at 300 that is 390 wide leaves 10.
    const int right = group.right - scaled(definedGroup.width - last.left - last.width);
    const int bottomMargin = scaled(definedGroup.height - first.top - first.height);
    // A hidden bar takes no height, and the columns then reach down to the margin. The bar calls
    // back here when it is shown or hidden, so that this is worked out again.
    const int findBar = IsWindowVisible(FindBar1) ? FindBar::Height(dpi_) : 0;
    const int height = group.bottom - bottomMargin - top - findBar;
    SetWindowPos(FindBar1, nullptr, left, top + height, right - left, findBar, SWP_NOZORDER);
    const int splitter = scaled(form::ControlNamed("Splitter1").rect.width);
    const int memo2 = scaled(form::ControlNamed("Memo2").rect.width);
    const int narrowest = scaled(form::kColumnMinimumWidth);
    // The most Memo1 may take while Memo3 keeps its minimum: of 600 pixels, with a splitter of 4,
    // a Memo2 of 200 and a minimum of 50, that is 346.
    const int widest = right - left - splitter - memo2 - narrowest;
    // std::clamp needs its lower bound not to exceed the upper one, hence the max when room is
    // short. memo1Width96_ is left as it was, so the width the user chose comes back once there is
    // room.
    const int memo1 = std::clamp(scaled(memo1Width96_), narrowest, std::max(widest, narrowest));
    SetWindowPos(Memo1, nullptr, left, top, memo1, height, SWP_NOZORDER);
    SetWindowPos(Splitter1, nullptr, left + memo1, top, splitter, height, SWP_NOZORDER);
    SetWindowPos(Memo2, nullptr, left + memo1 + splitter, top, memo2, height, SWP_NOZORDER);
    // The last column takes what is left up to the right margin, so rounding in the scaled widths
    // leaves no gap there.
    const int memo3Left = left + memo1 + splitter + memo2;
    SetWindowPos(Memo3, nullptr, memo3Left, top, right - memo3Left, height, SWP_NOZORDER);
}

void TForm1::moveSplitter(int x) {
    RECT memo1{};
    GetWindowRect(Memo1, &memo1);
    MapWindowPoints(nullptr, TabSheet1, reinterpret_cast<POINT*>(&memo1), 2);
    // `x` must be in coordinates of TabSheet1, as the rectangle is. At 144 DPI, a column from 12
    // to 312 is 300 pixels wide and is kept as 200.
    memo1Width96_ = MulDiv(x - memo1.left, 96, static_cast<int>(dpi_));
    layoutColumns();
}

// TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages are switched here, both at the start and
// after the user's click. SW_SHOWNA shows a page without activating it.
void TForm1::showPage(int page) {
    SendMessageW(PageControl1, TCM_SETCURSEL, page, 0);
    ShowWindow(TabSheet1, page == 0 ? SW_SHOWNA : SW_HIDE);
    ShowWindow(TabSheet2, page == 1 ? SW_SHOWNA : SW_HIDE);
}

void TForm1::fitOnScreen(const RECT* suggested) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(Form1, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& room = monitor.rcWork;
    const int width = scaled(form::kClientSize.width);
    const int height = scaled(form::kClientSize.height);
    RECT frame{0, 0, width, height};
    // The call moves the edges outward from a client at 0, 0, so left and top turn negative: -8,
    // -31, 908, 608 round a client of 900 by 600 gives frame widths of 8, 31, 8 and 8.
    AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, WS_EX_CONTROLPARENT, dpi_);
    std::optional<form::ScreenPoint> suggestedPlace;
    // Only the corner of the rectangle Windows suggests is passed on; the size is worked out again
    // from the client size and the DPI.
    if (suggested != nullptr) suggestedPlace = form::ScreenPoint{suggested->left, suggested->top};
    const form::WindowFit fit = form::FitOnScreen(
        form::kClientSize, static_cast<int>(dpi_),
        {-frame.left, -frame.top, frame.right - width, frame.bottom - height},
        {room.left, room.top, room.right - room.left, room.bottom - room.top}, suggestedPlace);
    SetWindowPos(Form1, nullptr, fit.frame.left, fit.frame.top, fit.frame.width, fit.frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Must follow the resize, since it reads the client area the window has now.
    updatePaneScrolling();
}

void TForm1::updatePaneScrolling() {
    // SB_HORZ is 0 and SB_VERT is 1, so the bar's number serves as the index here and in `pages`.
    const int ranges[] = {scaled(form::kClientSize.width), scaled(form::kClientSize.height)};
    // A bar that appears makes the client smaller, which the other bar's page must then know:
    // the second round sets the pages of the client both bars leave.
    for (int round = 0; round < 2; ++round) {
        RECT client{};
        GetClientRect(Form1, &client);
        const int pages[] = {client.right, client.bottom};
        for (int bar : {SB_HORZ, SB_VERT}) {
            SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE);
            // Windows hides a bar whose page covers its whole range: for a range of 0 to 599, a
            // page of 600 hides it and one of 583 shows it.
            info.nMax = ranges[bar] - 1;
            info.nPage = static_cast<UINT>(std::max(pages[bar], 0));
            SetScrollInfo(Form1, bar, &info, TRUE);
        }
    }
    // No case of scrollPane() takes this request, so the position stays as the bar now has it. A
    // range that has shrunk may have moved that position, and the pane is put where both bars
    // stand.
    scrollPane(SB_HORZ, SB_THUMBPOSITION);
}

void TForm1::scrollPane(int bar, WORD request) {
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(Form1, bar, &info);
    int position = info.nPos;
    const int step = scaled(20);
    // The codes for left and right have the same values as those for up and down, so one switch
    // serves both bars. The other requests, such as the end of a scroll, keep the current
    // position.
    switch (request) {
        case SB_LINEUP:
            position -= step;
            break;
        case SB_LINEDOWN:
            position += step;
            break;
        case SB_PAGEUP:
            position -= static_cast<int>(info.nPage);
            break;
        case SB_PAGEDOWN:
            position += static_cast<int>(info.nPage);
            break;
        case SB_THUMBTRACK:
            // The 32-bit track position is used because the one in the message itself has only 16
            // bits.
            position = info.nTrackPos;
            break;
        default:
            break;
    }
    scrollPaneTo(bar, position);
}

void TForm1::scrollPaneTo(int bar, int position) {
    SCROLLINFO info = ScrollInfo(SIF_POS);
    info.nPos = position;
    SetScrollInfo(Form1, bar, &info, TRUE);
    // The bar keeps the position within its range; the pane follows where it ended.
    const int horizontal = GetScrollPos(Form1, SB_HORZ);
    const int vertical = GetScrollPos(Form1, SB_VERT);
    // The pane moves against the bars: at position 30 it stands at -30.
    SetWindowPos(content_, nullptr, -horizontal, -vertical, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs after createControls(), because the title is made from the text of Edit_SoftVer.
void TForm1::FormCreate() {
    SoftName = Wide(form::kSoftName);
    SetWindowTextW(Form1, Wide(form::WindowTitle(Narrow(WindowText(Edit_SoftVer)))).c_str());
}

void TForm1::close() {
    if (listingRuns_) {
        // The run ends at its next step, and the window with it.
        runStop_.request_stop();
        // Destroying the window now would delete this object while Button4Click() is still on the
        // stack. That method reads the flag and destroys the window when the run is over.
        closeAfterRun_ = true;
        return;
    }
    DestroyWindow(Form1);
}

void TForm1::Button1Click() { close(); }

void TForm1::Button2Click() {
    OpenAddress(UpdatePageAddress(SoftName, WindowText(Edit_SoftVer)), Form1);
}

void TForm1::Button3Click() {
    if (BrowseForDirectory(Wide(form::kDirectoryDialogTitle), SelectedDir, Form1)) {
        chooseDirectory(SelectedDir);
    }
}

void TForm1::chooseDirectory(const std::wstring& directory) {
    // Button3Click() passes SelectedDir itself; assigning a string to itself leaves it unchanged.
    SelectedDir = directory;
    SetWindowTextW(GroupBox2, LiteralCaption(directory).c_str());
    // Once a listing has been shown, its status says when the chosen directory is another one.
    if (listedDir_.empty()) return;
    // Back at the listed directory, the hint goes and the text it covered returns.
    if (directory == listedDir_) {
        if (panelUnderHint_) SetPanelText(StatusBar1, kHintPanel, *panelUnderHint_);
        panelUnderHint_.reset();
        return;
    }
    // Saved only when nothing is saved yet. After a listing of A, choosing B and then C finds the
    // hint already in the panel; saving that would lose the status text that choosing A again has
    // to bring back.
    if (!panelUnderHint_) panelUnderHint_ = PanelText(StatusBar1, kHintPanel);
    SetPanelText(StatusBar1, kHintPanel, Wide(DirectoryChangedText()));
}

void TForm1::Button4Click() {
    // Input waits while a listing runs, but a click delivered directly must not start a second
    // run inside the first.
    if (listingRuns_) return;
    listingRuns_ = true;
    // A stop_source stays stopped once a stop was asked for, so each run needs a new one.
    runStop_ = std::stop_source();
    bool filled = false;
    {
        FormListingWindow window(*this, runStop_);
        listedPaths_ = column::ListedPathsOf(window);
        GenerateListing(window);
        filled = window.filledColumns();
    }
    listingRuns_ = false;
    if (filled) maskCombo.maskUsed();
    // A run that filled nothing leaves this empty, and chooseDirectory() then shows no hint.
    listedDir_ = filled ? SelectedDir : std::wstring();
    // What was saved under the hint belongs to the listing before this run and must not be put
    // back later.
    panelUnderHint_.reset();
    // Has to stay the last statement: DestroyWindow() leads to WM_NCDESTROY, where this object is
    // deleted.
    if (closeAfterRun_) DestroyWindow(Form1);
}

// The click goes through Button2, which answers with BN_CLICKED, so the label and the button take
// the same path through onCommand().
void TForm1::Label1Click() { SendMessageW(Button2, BM_CLICK, 0, 0); }

void TForm1::Label2Click() {
    OpenAddress(SloganLinkAddress(SoftName, WindowText(Edit_SoftVer)), Form1);
}

void TForm1::columnNotified(HWND column, WORD code) {
    // Saving does not need the find bar, so it is settled before the bar is looked for.
    if (code == kColumnSaveAllAsked) return saveAllAsCsv();
    FindBar* findBar = FindBar::Of(FindBar1);
    if (findBar == nullptr) return;
    if (code == kColumnFindAsked) return findBar->openFor(column);
    if (code == EN_CHANGE) findBar->columnChanged(column);
}

void TForm1::saveAllAsCsv() {
    // The texts are taken as the columns hold them now, edits made since the run included, while
    // listedPaths_ was obtained when the last run began.
    SaveListingAsCsv({.names = ColumnControl::Of(Memo1)->editor().text(),
                      .paths = ColumnControl::Of(Memo2)->editor().text(),
                      .map = ColumnControl::Of(Memo3)->editor().text()},
                     listedPaths_, Form1);
}

void TForm1::onCommand(WORD code, HWND control) {
    // A code means something only together with the kind of control that sent it, so columns and
    // the drop-down are sorted out before the code is compared with BN_CLICKED.
    if (control != nullptr && ColumnControl::Of(control) != nullptr) {
        return columnNotified(control, code);
    }
    if (control != nullptr && control == ComboBox_F) return maskCombo.notified(code);
    // Buttons and labels tell of a click by the same code.
    static_assert(BN_CLICKED == STN_CLICKED);
    // A command without a control is ignored. Esc arrives like that: the dialog manager turns it
    // into IDCANCEL, an id below kFirstControlId that no control of the table has.
    if (code != BN_CLICKED || control == nullptr) return;
    // Nothing may follow a handler here: Button1Click() can destroy the window, and this object
    // with it.
    if (control == Button1) return Button1Click();
    if (control == Button2) return Button2Click();
    if (control == Button3) return Button3Click();
    if (control == Button4) return Button4Click();
    if (control == Label1) return Label1Click();
    if (control == Label2) return Label2Click();
}

LRESULT TForm1::colourControl(HDC dc, HWND control) {
    // The colour behind the letters must match the brush returned below, or the text would stand
    // on a patch of another colour.
    SetBkColor(dc, skin::kFormBackground);
    const bool heading = control == GroupBox1 || control == GroupBox2 || control == GroupBox3;
    SetTextColor(dc, control == Label2 ? skin::kSloganText
                     : heading         ? skin::kGroupText
                                       : skin::kText);
    return reinterpret_cast<LRESULT>(FormBackgroundBrush());
}

void TForm1::scrollFocusIntoView() {
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(content_, focus)) return;
    RECT control{};
    GetWindowRect(focus, &control);
    MapWindowPoints(nullptr, Form1, reinterpret_cast<POINT*>(&control), 2);
    RECT client{};
    GetClientRect(Form1, &client);
    // As a scroll area shows the widget that Tab reached: with a margin round it, as far as the
    // view has room for one, or centred when it is wider or higher than the view.
    const auto follow = [this](int bar, int from, int to, int view) {
        const int position = GetScrollPos(Form1, bar);
        // In a view of 600 at 96 DPI, a control 20 high gets a margin of 50. If it ends at 580,
        // then 580 + 50 is 30 too far, and the pane scrolls on by 30.
        const int margin = std::clamp((view - (to - from)) / 2, 0, scaled(50));
        if (to - from > view) {
            scrollPaneTo(bar, position + (from + to) / 2 - view / 2);
        } else if (to + margin > view) {
            scrollPaneTo(bar, position + to + margin - view);
        } else if (from - margin < 0) {
            scrollPaneTo(bar, position + from - margin);
        }
    };
    // The rectangle was measured before either scroll; moving the pane sideways leaves top and
    // bottom as they were, so the second call can still use it.
    follow(SB_HORZ, control.left, control.right, client.right);
    follow(SB_VERT, control.top, control.bottom, client.bottom);
}

// As a dialog does: the focus leaves with the window and comes back where it was, and at first
// where Tab starts.
void TForm1::keepFocus() {
    const HWND focus = GetFocus();
    // A focus outside this window leaves the control remembered earlier in place.
    if (focus != nullptr && IsChild(Form1, focus)) keptFocus_ = focus;
}

void TForm1::restoreFocus() {
    // Since it was remembered, the control may have been destroyed, hidden with its page or
    // greyed, and none of these can take the focus.
    const bool kept = keptFocus_ != nullptr && IsWindow(keptFocus_) &&
                      IsWindowVisible(keptFocus_) && IsWindowEnabled(keptFocus_);
    SetFocus(kept ? keptFocus_ : control(form::StartFocus()));
}

void TForm1::setBusy(bool busy) {
    busy_ = busy;
    refreshCursor();
}

// Windows asks for the cursor when the mouse moves; a change of state shows without waiting.
void TForm1::refreshCursor() const {
    POINT point{};
    if (!GetCursorPos(&point)) return;
    const HWND under = WindowFromPoint(point);
    if (under == nullptr || GetAncestor(under, GA_ROOT) != Form1) return;
    // The casts keep the low 16 bits, so a negative place on a monitor left of the main one
    // survives: -5 travels as 0xFFFB and is read back as signed.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    // Repeats what Windows does on a mouse move: a hit test, then WM_SETCURSOR with its answer.
    // The children's default handling passes that up to the form and so to setCursorFor().
    const auto hit = static_cast<WORD>(SendMessageW(under, WM_NCHITTEST, 0, at));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under),
                 MAKELPARAM(hit, WM_MOUSEMOVE));
}

bool TForm1::setCursorFor(HWND control) {
    // Over the whole window, 退出 too, as the one cursor of a busy program.
    if (busy_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return true;
    }
    // The position in controls_ is also the position in the table, which says which pointer the
    // control has. Other windows, and controls with the arrow, give false, and DefWindowProcW sets
    // the cursor.
    const auto defined = std::ranges::find(controls_, control);
    if (defined == controls_.end()) return false;
    switch (form::WindowControls()[static_cast<std::size_t>(defined - controls_.begin())].pointer) {
        case form::Pointer::Help:
            SetCursor(LoadCursorW(nullptr, IDC_HELP));
            return true;
        case form::Pointer::Hand:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return true;
        case form::Pointer::Arrow:
            break;
    }
    return false;
}

void TForm1::drawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlType == ODT_TAB) {
        wchar_t caption[64] = {};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption;
        tab.cchTextMax = 64;
        SendMessageW(item.hwndItem, TCM_GETITEMW, item.itemID, reinterpret_cast<LPARAM>(&tab));
        const auto shown = static_cast<UINT>(SendMessageW(item.hwndItem, TCM_GETCURSEL, 0, 0));
        // A tab's button is drawn as pressed while its page is the one shown; for a push button
        // below, the pressed state comes from the item itself.
        return DrawSkinnedButton(item, caption, item.itemID == shown);
    }
    DrawSkinnedButton(item, WindowText(item.hwndItem).c_str(),
                      (item.itemState & ODS_SELECTED) != 0);
}

void TForm1::dropFiles(HDROP drop) {
    // One folder chooses it, as 浏览目录 would; anything else is not for this window.
    if (!listingRuns_ && DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        // Without a buffer the call returns the length without the terminator. The string is made
        // one unit longer for it and then cut back.
        std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1u, L'\0');
        DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size()));
        path.resize(path.size() - 1);
        if (IsDirectory(path)) chooseDirectory(path);
    }
    // Frees the memory Windows set aside for the drop, so it must run when the drop is refused
    // too.
    DragFinish(drop);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Comes first because scaled() and the font depend on it. FormCreate() comes last, as
            // it reads text from a control.
            dpi_ = GetDpiForWindow(Form1);
            createControls();
            fitOnScreen(nullptr);
            FormCreate();
            return 0;
        case WM_DPICHANGED: {
            dpi_ = HIWORD(wParam);
            // The font goes before the layout, which measures labels with it; the window is fitted
            // last, round a pane that already has its new size.
            useFont(dpi_);
            layout();
            fitOnScreen(reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        case WM_COMMAND:
            onCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_HSCROLL:
            scrollPane(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            scrollPane(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == PageControl1 && header->code == TCN_SELCHANGE) {
                showPage(static_cast<int>(SendMessageW(PageControl1, TCM_GETCURSEL, 0, 0)));
            }
            return 0;
        }
        case DM_GETDEFID: {
            // Return starts 生成, except on a push button, which it presses.
            const HWND focus = GetFocus();
            for (HWND button : {Button1, Button2, Button3}) {
                if (focus == button) return MAKELRESULT(GetDlgCtrlID(button), DC_HASDEFID);
            }
            return MAKELRESULT(GetDlgCtrlID(Button4), DC_HASDEFID);
        }
        case WM_DRAWITEM:
            drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return colourControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            SetTextColor(reinterpret_cast<HDC>(wParam), skin::kText);
            SetBkColor(reinterpret_cast<HDC>(wParam), skin::kEditBackground);
            return reinterpret_cast<LRESULT>(EditBackgroundBrush());
        case WM_SETCURSOR:
            // TRUE ends the matter; otherwise DefWindowProcW would set the cursor again.
            if (setCursorFor(reinterpret_cast<HWND>(wParam))) return TRUE;
            break;
        case WM_DROPFILES:
            dropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_ACTIVATE:
            // Breaks rather than returns, because on activation DefWindowProcW sets the focus to
            // the form. That brings WM_SETFOCUS, and restoreFocus() passes the focus on to a
            // control.
            if (LOWORD(wParam) == WA_INACTIVE) keepFocus();
            break;
        case WM_SETFOCUS:
            restoreFocus();
            return 0;
        case WM_CLOSE:
            // Not left to DefWindowProcW, which would destroy the window at once, even while a
            // listing runs.
            close();
            return 0;
        case WM_DESTROY:
            // The window can be destroyed without close() having been called, so the stop is asked
            // for here as well.
            runStop_.request_stop();
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            // The last message a window gets. The children that used the font are gone by now, and
            // with the user data cleared FormProcedure no longer finds the object. No member may
            // be touched after the delete.
            SetWindowLongPtrW(Form1, GWLP_USERDATA, 0);
            DeleteObject(font_);
            delete this;
            return 0;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Form1 is set here, since WM_CREATE and other messages that use it are handled before
        // CreateWindowExW returns the handle.
        KeepCreateParam<TForm1>(window, lParam)->Form1 = window;
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when there is no object
    // yet.
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return form->handle(message, wParam, lParam);
}

LRESULT CALLBACK TForm1::PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A page only holds controls: what they tell their parent is for the form.
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
            // Climbs from page to pane to form, one parent at a time. Sending rather than posting
            // brings the answer back, which the colour messages need: it is the brush to paint
            // with.
            return SendMessageW(GetParent(window), message, wParam, lParam);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool HandleDialogMessage(HWND form, MSG& message) {
    if (!IsWindow(form)) return false;
    const HWND focusBefore = GetFocus();
    // When this returns true the message has already been dispatched, and the caller must not
    // dispatch it again.
    if (!IsDialogMessageW(form, &message)) return false;
    // Pressing a button may have closed the window.
    TForm1* shown = IsWindow(form) ? TForm1::Of(form) : nullptr;
    // Only a change of focus scrolls, so typing in a control does not pull back a pane the user
    // has scrolled away.
    if (shown != nullptr && GetFocus() != focusBefore) shown->scrollFocusIntoView();
    return true;
}

int RunMessageLoop(TForm1& form) {
    // Copied before the loop, since the form object deletes itself while the loop still runs; the
    // handle can still be tested with IsWindow() then.
    const HWND window = form.Form1;
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        if (HandleDialogMessage(window, message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // 0 means WM_QUIT, whose wParam is the exit code; -1 means that GetMessageW failed, and the
    // program ends with 1.
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace kobrana::win32
