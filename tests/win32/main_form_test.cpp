/*
 * Drives the main window with the messages that a user's acts would give it and checks the texts,
 * focus, scrolling and status panels that follow. The folder dialog and the browser are replaced
 * by functions of the fixture, which answer from its fields and note what they were asked. Tests
 * that list files build a tree on disk, choose it through the form's button and press the button
 * that starts the run, which has ended by the time that press returns. What must reach a run while
 * it goes on is therefore posted before the press.
 */
#include "win32/main_form.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "listing/mask/mask_help.h"
#include "listing/text/text_rules.h"
#include "program/web_addresses.h"
#include "tests/listing/fixture_tree.h"
#include "tests/win32/form_test_support.h"
#include "win32/browse_for_directory.h"
#include "win32/clipboard_text.h"
#include "win32/column_control.h"
#include "win32/link_failure_box.h"
#include "win32/status_panels.h"
#include "win32/web_links.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using testing::TextOf;

// Puts a line break between the lines as the columns' text has it, with none at the end. The break
// is left out while the text is still empty, so the first line must not be empty.
std::wstring Joined(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) text += (text.empty() ? L"" : L"\r\n") + line;
    return text;
}

// A click as the control's parent hears of it, also for the labels.
void Click(HWND control) {
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// The window, with the folder dialog and the browser answered by the test.
class MainFormTest : public testing::ShownForm {
  protected:
    void SetUp() override {
        // The chosen directory outlives a form, so one left by an earlier test would otherwise be
        // taken over.
        SelectedDir.clear();
        SetFolderPicker([this](HWND, const std::wstring& title, const std::wstring& previous) {
            dialogTitles_.push_back(title);
            previousFolders_.push_back(previous);
            return nextFolder_;
        });
        SetAddressOpener([this](HWND, const std::wstring& address) {
            openedAddresses_.push_back(address);
            return opensAddresses_;
        });
        ShownForm::SetUp();
    }
    void TearDown() override {
        ShownForm::TearDown();
        // Both functions hold `this`, so they are taken out before the fixture goes, and after the
        // window that could call them is gone.
        SetFolderPicker({});
        SetAddressOpener({});
    }

    // The answer stays set: the dialog gives the same folder each time until a test changes
    // nextFolder_.
    void chooseFolder(const std::string& path) {
        nextFolder_ = Wide(path);
        SendMessageW(form_->Button3, BM_CLICK, 0, 0);
    }
    std::wstring panel(int index) const { return PanelText(form_->StatusBar1, index); }

    // Without a value the dialog counts as cancelled.
    std::optional<std::wstring> nextFolder_;
    std::vector<std::wstring> dialogTitles_, previousFolders_, openedAddresses_;
    bool opensAddresses_ = true;
};

TEST_F(MainFormTest, StartsAsTheWindowsDefinitionSays) {
    EXPECT_EQ(TextOf(window_), L"Marvessa1.0.20131114");
    const int dpi = static_cast<int>(GetDpiForWindow(window_));
    RECT client{};
    GetClientRect(window_, &client);
    // The sizes are those at 96 dpi: at 144 dpi a width of 814 becomes 1221.
    EXPECT_EQ(client.right, MulDiv(814, dpi, 96));
    EXPECT_EQ(client.bottom, MulDiv(506, dpi, 96));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    EXPECT_NE(style & WS_MINIMIZEBOX, 0u);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);

    struct Row {
        HWND control;
        std::wstring text;
    };
    // One caption carries the headings of the three columns, spaced by 39 and 89 blanks, so a
    // change in the spacing fails here too.
    const std::wstring headings = L"文件名" + std::wstring(39, L' ') + L"文件路径" +
                                  std::wstring(89, L' ') + L"文件名=文件路径";
    for (const Row& row : std::vector<Row>{
             {form_->Label2, L"我为人人,人人为我 -》 点击进入"},
             {form_->Button1, L"退出"},
             {form_->Edit_SoftVer, L"1.0.20131114"},
             {form_->Button2, L"软件更新"},
             {form_->GroupBox1, L"选项"},
             {form_->Button3, L"浏览目录"},
             {form_->ComboBox_F, L"*.*"},
             {form_->CheckBox_shuziqianzhui, L"数字前缀"},
             {form_->Button4, L"生成"},
             {form_->CheckBox_ZiMuLu, L"子目录"},
             {form_->CheckBox_xiangduilujing, L"相对路径"},
             {form_->GroupBox2, headings},
             {form_->Memo1, L""},
             {form_->Memo2, L""},
             {form_->Memo3, L""},
             {form_->Label1, L"Vennoria " + SiteHost() + L"  我为人人 人人为我"},
         }) {
        EXPECT_EQ(TextOf(row.control), row.text);
    }
    EXPECT_EQ(SendMessageW(form_->ComboBox_F, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(SendMessageW(form_->CheckBox_ZiMuLu, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(form_->CheckBox_shuziqianzhui, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowVisible(form_->Edit_SoftVer));
    EXPECT_TRUE(IsWindowVisible(form_->TabSheet1));
    EXPECT_FALSE(IsWindowVisible(form_->TabSheet2));
    EXPECT_EQ(SendMessageW(form_->PageControl1, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(panel(0), L"");
    EXPECT_EQ(panel(1), L"");
}

// Wine runs at 96 dpi on one screen: the move to a screen of three times that is told directly.
// A group box drawn above the controls it frames hides them, though every message still
// reaches them: the control a click at a control's centre lands on must be that control.
TEST_F(MainFormTest, TheControlsOfTheGroupsStandAboveTheirFrames) {
    for (HWND control : {form_->Button3, form_->ComboBox_F, form_->CheckBox_shuziqianzhui,
                         form_->Button4, form_->CheckBox_ZiMuLu, form_->CheckBox_xiangduilujing,
                         form_->Memo1, form_->Memo2, form_->Memo3}) {
        RECT place{};
        GetWindowRect(control, &place);
        const HWND parent = GetParent(control);
        // Worked out on the screen, then turned into the parent's client coordinates, which
        // ChildWindowFromPointEx expects.
        POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
        ScreenToClient(parent, &centre);
        // Hidden windows are passed over, so the topmost visible child at that point answers; a
        // frame in front would answer in the control's place.
        EXPECT_EQ(ChildWindowFromPointEx(parent, centre, CWP_SKIPINVISIBLE), control)
            << "control " << GetDlgCtrlID(control);
    }
}

TEST_F(MainFormTest, AtAHigherDpiTheLayoutScalesAndScrollsWhereTheScreenIsTooSmall) {
    RECT suggested{0, 0, 814 * 3, 506 * 3};
    // 288 dpi is three times 96, given for both axes, and the message comes with a suggested
    // rectangle, as the system sends it.
    SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(288, 288),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT button{};
    GetWindowRect(form_->Button1, &button);
    EXPECT_EQ(button.right - button.left, 75 * 3);
    EXPECT_EQ(button.bottom - button.top, 25 * 3);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT frame{};
    GetWindowRect(window_, &frame);
    // The suggested size may be larger than the screen; the window must still keep within the work
    // area.
    EXPECT_GE(frame.left, monitor.rcWork.left);
    EXPECT_GE(frame.top, monitor.rcWork.top);
    EXPECT_LE(frame.right, monitor.rcWork.right);
    EXPECT_LE(frame.bottom, monitor.rcWork.bottom);

    // All of it can be scrolled into view: the bottom right corner's 退出 too.
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_ALL;
    GetScrollInfo(window_, SB_VERT, &vertical);
    // nMax is the last position, counted from 0, so the 1518 pixels of the height give 1517.
    EXPECT_EQ(vertical.nMax + 1, 506 * 3);
    // Two pages each way must be enough to reach the far corner, which the checks below count on.
    SendMessageW(window_, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(window_, WM_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(window_, WM_HSCROLL, SB_PAGEDOWN, 0);
    SendMessageW(window_, WM_HSCROLL, SB_PAGEDOWN, 0);
    RECT client{};
    GetClientRect(window_, &client);
    GetWindowRect(form_->Button1, &button);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&button), 2);
    EXPECT_GE(button.left, 0);
    EXPECT_LE(button.right, client.right);
    EXPECT_LE(button.bottom, client.bottom);
    // Both bars leave the client smaller: each page is of the client they leave, so the pane's
    // far corner comes into view too.
    RECT pane{};
    GetWindowRect(GetParent(form_->TabSheet1), &pane);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&pane), 2);
    EXPECT_EQ(pane.right, client.right);
    EXPECT_EQ(pane.bottom, client.bottom);
}

// Where the window scrolls its content, Tab brings each control it reaches into view.
TEST_F(MainFormTest, AfterTheDpiScrollTheViewFollowsTheKeyboardFocus) {
    RECT suggested{0, 0, 814 * 3, 506 * 3};
    SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(288, 288),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    GetClientRect(window_, &client);
    ASSERT_LT(client.right, 814 * 3) << "the screen holds the whole window: nothing to scroll";
    // This is the last control in the tab order, so 12 presses make one full round and end here
    // again.
    SetFocus(form_->Button1);
    std::vector<HWND> outOfView;
    for (int step = 0; step < 12; ++step) {
        testing::PressKey(window_, GetFocus(), VK_TAB);
        const HWND focus = GetFocus();
        // What the pane holding the controls shows of it.
        RECT control{};
        RECT pane{};
        RECT whole{};
        GetWindowRect(focus, &whole);
        GetWindowRect(GetParent(form_->TabSheet1), &pane);
        IntersectRect(&control, &whole, &pane);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&control), 2);
        // A control larger than the view shows its middle; any other shows whole.
        const bool wide = control.right - control.left > client.right;
        const bool high = control.bottom - control.top > client.bottom;
        const bool horizontallyShown = wide ? control.left < client.right && control.right > 0
                                            : control.left >= 0 && control.right <= client.right;
        const bool verticallyShown = high ? control.top < client.bottom && control.bottom > 0
                                          : control.top >= 0 && control.bottom <= client.bottom;
        if (!horizontallyShown || !verticallyShown) outOfView.push_back(focus);
    }
    EXPECT_TRUE(outOfView.empty()) << outOfView.size() << " controls reached out of view";
    // It went as far as 生成 at the right and 退出 at the bottom, and back to the top left.
    EXPECT_GT(GetScrollPos(window_, SB_HORZ), 0);
    // Three presses from the last control lead to the first one inside the tabs, at the left, so
    // the view must have come back.
    SetFocus(form_->Button1);
    testing::PressKey(window_, form_->Button1, VK_TAB);
    testing::PressKey(window_, form_->Button2, VK_TAB);
    testing::PressKey(window_, form_->PageControl1, VK_TAB);
    EXPECT_EQ(GetFocus(), form_->Button3);
    EXPECT_EQ(GetScrollPos(window_, SB_HORZ), 0);
}

// The busy cursor shows as the state changes, without waiting for the mouse to move, and over
// the whole window.
TEST_F(MainFormTest, TheBusyCursorShowsAndGoesAtOnce) {
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    for (HWND control : {form_->Memo2, form_->Button1}) {
        RECT place{};
        GetWindowRect(control, &place);
        SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        // Lets the pointer's move settle first; after that no message is handled between the
        // change of state and the check.
        testing::HandlePendingMessages(window_);
        form_->setBusy(true);
        EXPECT_EQ(GetCursor(), wait);
        form_->setBusy(false);
        EXPECT_NE(GetCursor(), wait);
    }
}

TEST_F(MainFormTest, TabVisitsTheControlsInTheDefinitionsOrder) {
    const std::vector<HWND> expected = {form_->Button2,
                                        form_->PageControl1,
                                        form_->Button3,
                                        form_->ComboBox_F,
                                        form_->CheckBox_shuziqianzhui,
                                        form_->Button4,
                                        form_->CheckBox_ZiMuLu,
                                        form_->CheckBox_xiangduilujing,
                                        form_->Memo1,
                                        form_->Memo2,
                                        form_->Memo3,
                                        form_->Button1};
    std::vector<HWND> visited;
    HWND at = form_->Button1;
    // Asks for the order without pressing keys. It begins at the last control, so the first answer
    // is the first in the order, and the last one comes round to the start. Hidden or disabled
    // controls would be passed over.
    for (std::size_t step = 0; step < expected.size(); ++step) {
        at = GetNextDlgTabItem(window_, at, FALSE);
        visited.push_back(at);
    }
    EXPECT_EQ(visited, expected);
}

// Gives the list's entries from the top. CB_GETLBTEXT takes no buffer size, so an entry must fit
// in 255 characters and the null.
std::vector<std::wstring> MaskEntries(HWND combo) {
    std::vector<std::wstring> entries;
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item) {
        wchar_t text[256] = {};
        SendMessageW(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

TEST_F(MainFormTest, TheMaskBoxTellsTheRulesHintsAtSeparatorsAndOffersTheMasksUsed) {
    const testing::FixtureTree tree;
    tree.build({"a.txt", "b.md"});
    chooseFolder(tree.root());
    const HWND mask = form_->ComboBox_F;
    EXPECT_EQ(form_->maskCombo.toolTipText(), Wide(MaskBoxToolTip("*.*", true)));
    // The part one types into is an EDIT within the combo box; characters must go to that window.
    COMBOBOXINFO box{};
    box.cbSize = sizeof box;
    ASSERT_TRUE(GetComboBoxInfo(mask, &box));
    SetWindowTextW(mask, L"");
    testing::Type(box.hwndItem, L"*.jpeg;*.png;*.gif;*.webp");
    EXPECT_EQ(form_->maskCombo.toolTipText(),
              Wide(MaskBoxToolTip("*.jpeg;*.png;*.gif;*.webp", false)));

    // A space between masks is answered with a hint instead of a count.
    SetWindowTextW(mask, L"*.txt *.md");
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    EXPECT_EQ(panel(0), L"多个掩码请用 ; 分隔");
    SetWindowTextW(mask, L"*.MD");
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    EXPECT_EQ(panel(0), L"共1个文件名");
    EXPECT_EQ(TextOf(mask), L"*.MD");
    const std::vector<std::wstring> presets = {L"*.*",   L"*.txt", L"*.jpg",
                                               L"*.gif", L"*.png", L"*.rar"};
    // The latest mask comes first, and the one that brought the hint is kept too; the presets
    // follow in their own order.
    std::vector<std::wstring> expected = {L"*.MD", L"*.txt *.md"};
    expected.insert(expected.end(), presets.begin(), presets.end());
    EXPECT_EQ(MaskEntries(mask), expected);
}

// The focus starts where Tab starts, on 退出, so that Space right after start ends the program;
// it leaves with the window and comes back where it was.
TEST_F(MainFormTest, TheFocusStartsOnExitAndComesBackWhereItWas) {
    // The fixture shows the window without making it active, and the focus comes with activation.
    SetActiveWindow(window_);
    testing::HandlePendingMessages(window_);
    EXPECT_EQ(GetFocus(), form_->Button1);

    SetFocus(form_->Memo2);
    const HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                       nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    EXPECT_NE(GetFocus(), form_->Memo2);
    SetActiveWindow(window_);
    EXPECT_EQ(GetFocus(), form_->Memo2);
    DestroyWindow(other);
}

TEST_F(MainFormTest, SpaceRightAfterStartEndsTheProgram) {
    SetActiveWindow(window_);
    testing::HandlePendingMessages(window_);
    ASSERT_EQ(GetFocus(), form_->Button1);
    testing::PressKey(window_, GetFocus(), VK_SPACE);
    // A button is clicked as the key comes up, not as it goes down, so the release has to follow.
    // PressKey gives the going down alone.
    MSG released{
        form_->Button1, WM_KEYUP, VK_SPACE, 0xC0000001, static_cast<DWORD>(GetMessageTime()), {}};
    if (!HandleDialogMessage(window_, released)) DispatchMessageW(&released);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(MainFormTest, ListsTheChosenDirectoryIntoTheThreeColumns) {
    const testing::FixtureTree tree;
    // The capitals of "a.TXT", the subfolder and the picture each test one choice: case in the
    // mask, 子目录 and what the mask leaves out.
    tree.build({"b.txt", "a.TXT", "sub/c.txt", "d.jpg"});
    chooseFolder(tree.root());
    EXPECT_EQ(TextOf(form_->GroupBox2), Wide(tree.root()));
    EXPECT_EQ(dialogTitles_, std::vector<std::wstring>{L"选择存储目录"});

    SetWindowTextW(form_->ComboBox_F, L"*.txt");
    // BM_SETCHECK tells the form nothing, so the run has to read the box itself.
    SendMessageW(form_->CheckBox_ZiMuLu, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);

    const std::wstring a = Wide(tree.path("a.TXT"));
    const std::wstring b = Wide(tree.path("b.txt"));
    const std::wstring c = Wide(tree.path("sub/c.txt"));
    EXPECT_EQ(TextOf(form_->Memo1), L"a.TXT\r\nb.txt\r\nc.txt");
    EXPECT_EQ(TextOf(form_->Memo2), Joined({a, b, c}));
    // The map column has the name without its extension before the equals sign.
    EXPECT_EQ(TextOf(form_->Memo3), Joined({L"a=" + a, L"b=" + b, L"c=" + c}));
    EXPECT_EQ(panel(0), L"共3个文件名");
    EXPECT_EQ(panel(1), L"共3个文件路径");

    SendMessageW(form_->CheckBox_shuziqianzhui, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    EXPECT_EQ(TextOf(form_->Memo1), L"1.a.TXT\r\n2.b.txt\r\n3.c.txt");
    EXPECT_EQ(TextOf(form_->Memo2), Joined({L"1." + a, L"2." + b, L"3." + c}));

    // 相对路径: the paths from below the chosen directory, in the path and map columns.
    SendMessageW(form_->CheckBox_shuziqianzhui, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(form_->CheckBox_xiangduilujing, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    // Files from the directory itself lose the whole path before them; the one below keeps its
    // subfolder.
    EXPECT_EQ(TextOf(form_->Memo2), L"a.TXT\r\nb.txt\r\nsub\\c.txt");
    EXPECT_EQ(TextOf(form_->Memo3), L"a=a.TXT\r\nb=b.txt\r\nc=sub\\c.txt");

    // The path column copied whole through its context menu's 复制全部.
    SendMessageW(form_->Memo2, WM_COMMAND, CopyAllCommandId(), 0);
    EXPECT_EQ(ClipboardText(window_), TextOf(form_->Memo2));
}

TEST_F(MainFormTest, SaysWhatARunThatListedNothingMeans) {
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    EXPECT_EQ(panel(0), Wide(NoDirectoryChosenText()));

    const testing::FixtureTree tree;
    tree.build({"gone/x.txt"});
    chooseFolder(tree.path("gone"));
    // Chosen while it existed and removed before the run, which then cannot open it.
    tree.remove("gone");
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    EXPECT_EQ(panel(0), Wide(NotOpenedText()));
    EXPECT_EQ(TextOf(form_->Memo1), L"");
}

TEST_F(MainFormTest, EscStopsARunAndTheColumnsStayEmpty) {
    const testing::FixtureTree tree;
    tree.build({"a.txt", "b.txt"});
    chooseFolder(tree.root());
    // Waiting for the run, which answers its input from the start.
    PostMessageW(form_->Memo1, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    // The number found depends on how far the run came before it met the key, so the text is
    // compared up to that number.
    EXPECT_EQ(panel(0).rfind(L"已停止，已找到 ", 0), 0u) << Narrow(panel(0));
    EXPECT_EQ(TextOf(form_->Memo2), L"");
    // The options are back once the run is over.
    for (HWND option :
         {form_->Button3, form_->ComboBox_F, form_->CheckBox_ZiMuLu, form_->CheckBox_shuziqianzhui,
          form_->CheckBox_xiangduilujing, form_->Button4}) {
        EXPECT_TRUE(IsWindowEnabled(option));
    }
}

// Each round posts its request to stop before the run starts, so the run finds it waiting; sent,
// it would close the window before any run.
TEST_F(MainFormTest, ClosingOrExitDuringARunStopsItAndCloses) {
    const testing::FixtureTree tree;
    tree.build({"a.txt"});
    struct Row {
        const char* how;
        UINT message;
        bool exitButton;
    };
    for (const Row& row : {Row{"退出", WM_COMMAND, true}, Row{"close", WM_CLOSE, false}}) {
        // The round before ended its window, so the next one needs a fresh form.
        if (!IsWindow(window_)) SetUp();
        chooseFolder(tree.root());
        if (row.exitButton) {
            PostMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(form_->Button1), BN_CLICKED),
                         reinterpret_cast<LPARAM>(form_->Button1));
        } else {
            PostMessageW(window_, row.message, 0, 0);
        }
        SendMessageW(form_->Button4, BM_CLICK, 0, 0);
        EXPECT_FALSE(IsWindow(window_)) << row.how;
        // Takes the quit message off the queue before the next window. The framework calls it once
        // more after the loop, when there is no window left to destroy.
        TearDown();
    }
}

// The button and the first label share one address; the second label has its own. The addresses
// are noted in the order opened.
TEST_F(MainFormTest, TheLinksOpenTheUpdatePageAndTheSloganLink) {
    SendMessageW(form_->Button2, BM_CLICK, 0, 0);
    Click(form_->Label1);
    Click(form_->Label2);
    const std::wstring update = Wide(program::SiteRoot()) + L"/?qq=Kobrana1.0.20131114";
    const std::wstring slogan =
        Wide(program::SiteRoot()) + L"/Links/Go.asp?ID=Ng&qq=Kobrana1.0.20131114";
    EXPECT_EQ(openedAddresses_, (std::vector<std::wstring>{update, update, slogan}));
}

TEST_F(MainFormTest, TheShellIsAskedToOpenTheAddress) {
    // The prefix of `make test-windows` opens http addresses in a recorder writing to this file.
    wchar_t record[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"KOBRANA_LINK_RECORD", record, MAX_PATH) == 0) {
        GTEST_SKIP() << "no recorder of opened addresses";
    }
    // An older record must not be read as this test's.
    DeleteFileW(record);
    SetAddressOpener({});
    Click(form_->Label2);
    const std::wstring slogan =
        Wide(program::SiteRoot()) + L"/Links/Go.asp?ID=Ng&qq=Kobrana1.0.20131114";
    std::string recorded;
    // The recorder runs apart from the program, which does not wait for it.
    for (int attempt = 0; attempt < 100 && recorded.find('\n') == std::string::npos; ++attempt) {
        Sleep(100);
        // Shared for writing, since the recorder may still have the file open; a file not there
        // yet is tried again.
        HANDLE file = CreateFileW(record, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        char buffer[4096];
        DWORD read = 0;
        ReadFile(file, buffer, sizeof(buffer), &read, nullptr);
        CloseHandle(file);
        recorded.assign(buffer, read);
    }
    EXPECT_EQ(recorded.substr(0, recorded.find_first_of("\r\n")), '"' + Narrow(slogan) + '"');
    EXPECT_TRUE(openedAddresses_.empty());
}

// What the 无法打开网页 box showed, read while it is up and then closed.
std::wstring boxAddress;
// At namespace level because a timer's callback gets no pointer to the test.
std::pair<DWORD, DWORD> boxSelection;

// Runs from the box's own message loop while the button's click still waits for the box to close.
// Until the box is up it returns and the timer tries again; then the timer stops, so the box is
// read once.
void CALLBACK ReadAndCloseLinkFailureBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(kLinkFailureBoxClass, nullptr);
    if (box == nullptr) return;
    KillTimer(nullptr, timer);
    HWND field = FindWindowExW(box, nullptr, L"EDIT", nullptr);
    boxAddress = TextOf(field);
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&boxSelection.first),
                 reinterpret_cast<LPARAM>(&boxSelection.second));
    // Posted, so the box closes after this callback has returned.
    PostMessageW(box, WM_CLOSE, 0, 0);
}

TEST_F(MainFormTest, ALinkThatCannotBeOpenedShowsItsAddressSelected) {
    opensAddresses_ = false;
    boxAddress.clear();
    // The timer has to be running before the click: afterwards nothing here could close the box.
    SetTimer(nullptr, 0, 50, ReadAndCloseLinkFailureBox);
    SendMessageW(form_->Button2, BM_CLICK, 0, 0);
    const std::wstring update = Wide(program::SiteRoot()) + L"/?qq=Kobrana1.0.20131114";
    EXPECT_EQ(boxAddress, update);
    // From 0 to the address's length: selected whole, ready to copy.
    EXPECT_EQ(boxSelection, (std::pair<DWORD, DWORD>{0, static_cast<DWORD>(update.size())}));
    EXPECT_TRUE(IsWindowEnabled(window_));
}

TEST_F(MainFormTest, TheFolderDialogOpensAtThePreviousFolderWhileItExists) {
    const testing::FixtureTree tree;
    tree.build({"photos/", "other/"});
    chooseFolder(tree.path("photos"));
    // No answer now, as when the dialog is cancelled: the choice made before stays.
    nextFolder_.reset();
    SendMessageW(form_->Button3, BM_CLICK, 0, 0);
    EXPECT_EQ(previousFolders_.back(), Wide(tree.path("photos")));
    EXPECT_EQ(SelectedDir, Wide(tree.path("photos")));

    // Gone, then cancelled: nothing chosen any more, though the caption still shows it.
    tree.remove("photos");
    // Opening the dialog is enough to notice that the folder has gone: it is given no folder to
    // start from, and the cancel leaves SelectedDir empty.
    SendMessageW(form_->Button3, BM_CLICK, 0, 0);
    EXPECT_EQ(previousFolders_.back(), L"");
    EXPECT_EQ(SelectedDir, L"");
    EXPECT_EQ(TextOf(form_->GroupBox2), Wide(tree.path("photos")));
}

TEST_F(MainFormTest, ChoosingAnotherDirectoryAfterAListingSaysSo) {
    const testing::FixtureTree tree;
    tree.build({"one/a.txt", "two/"});
    chooseFolder(tree.path("one"));
    SendMessageW(form_->Button4, BM_CLICK, 0, 0);
    chooseFolder(tree.path("two"));
    // The columns still list "one" here, so the panel tells of the change; choosing "one" again
    // makes them fit and brings its count back.
    EXPECT_EQ(panel(1), Wide(DirectoryChangedText()));
    chooseFolder(tree.path("one"));
    EXPECT_EQ(panel(1), L"共1个文件路径");
}

TEST_F(MainFormTest, ADroppedFolderIsChosen) {
    const testing::FixtureTree tree;
    tree.build({"dropped/", "file.txt"});
    // Builds the memory a drop brings: a DROPFILES header, then the paths, each ended by a null
    // and the list by one more. For one path of 10 characters that is 12 units. GHND fills the
    // memory with zeros, so both nulls are there already.
    const auto drop = [this](const std::wstring& path) {
        const SIZE_T bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GHND, bytes);
        auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
        files->pFiles = sizeof(DROPFILES);
        files->fWide = TRUE;
        path.copy(reinterpret_cast<wchar_t*>(files + 1), path.size());
        GlobalUnlock(memory);
        SendMessageW(window_, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    };
    // A file is not taken: the directory stays as empty as SetUp left it.
    drop(Wide(tree.path("file.txt")));
    EXPECT_EQ(SelectedDir, L"");
    drop(Wide(tree.path("dropped")));
    EXPECT_EQ(SelectedDir, Wide(tree.path("dropped")));
    EXPECT_EQ(TextOf(form_->GroupBox2), Wide(tree.path("dropped")));
}

}  // namespace
}  // namespace kobrana::win32
