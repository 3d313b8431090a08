/*
 * Drives a column control with window messages and direct calls, then checks its text, selection,
 * rows and scroll bars. The fixture adds key presses, typing and a way to find where rows start to
 * a base that makes a fresh column for each test. SendMessageW returns only when the control has
 * handled the message, so a check can follow its input at once without a message loop. Where rows
 * break depends on the font, so the wrapping tests compare rows with one another and not with
 * fixed offsets.
 */
#include "win32/column_control.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/win32/column_window.h"
#include "win32/clipboard_text.h"

namespace kobrana::win32 {
namespace {

class ColumnControlTest : public ColumnWindowTest {
  protected:
    // Presses `key` with Ctrl or Shift held as the column reads them, from the thread's state.
    void press(UINT key, bool ctrl = false, bool shift = false) const {
        // The table starts zeroed, so only the modifiers asked for are down. SetKeyboardState
        // changes the calling thread's own table, and the column belongs to that thread, so the
        // state is in place while the message is handled.
        BYTE keys[256] = {};
        if (ctrl) keys[VK_CONTROL] = 0x80;
        if (shift) keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        // Nothing calls TranslateMessage here, so no WM_CHAR follows: Enter and Backspace must do
        // their work on the key-down alone.
        SendMessageW(column_, WM_KEYDOWN, key, 0);
        // type() sets no key state of its own, so a Ctrl left down here would still be down for
        // the characters it sends.
        BYTE noKeys[256] = {};
        SetKeyboardState(noKeys);
    }
    void type(const std::wstring& text) const {
        // One message goes out for each UTF-16 unit, so a character beyond the first 65,536 would
        // arrive as two.
        for (const wchar_t unit : text) SendMessageW(column_, WM_CHAR, unit, 0);
    }
    // Where the caret stands, as an EDIT's offset.
    DWORD caret() const { return selection().second; }
    // Where the rows of a line that is all there is start, as Home finds each of them.
    std::vector<DWORD> rowStarts() const {
        std::vector<DWORD> starts;
        press(VK_HOME, true);
        for (int row = 0; row < ColumnControl::Of(column_)->rowCount(0); ++row) {
            press(VK_HOME);
            starts.push_back(caret());
            press(VK_DOWN);
        }
        return starts;
    }
    // cbSize must be filled in before the call, as the system tells the structure's version by it.
    // SIF_ALL asks for range, page and position together.
    SCROLLINFO scrollInfo(int bar) const {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        GetScrollInfo(column_, bar, &info);
        return info;
    }
    // The first state entry is for the bar as a whole, the later ones for its arrows, shaft and
    // thumb. A bar that is shown but has nothing to scroll is marked unavailable there.
    bool horizontalBarEnabled() const {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        GetScrollBarInfo(column_, OBJID_HSCROLL, &info);
        return (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
    }
};

// These lines are short enough to take one row each, so the page size in rows is also a count of
// lines. With 8 rows in view the top line goes 0, 7, 14 and back to 7.
TEST_F(ColumnControlTest, PageDownAndUpKeepOneRowOfTheScreenBefore) {
    ColumnControl::Of(column_)->appendLines(std::make_shared<NumberedLines>(1'000));
    const auto rowsInView = static_cast<column::TextIndex>(scrollInfo(SB_VERT).nPage);
    // With two rows in view a page would move by a single line and could not be told from a line
    // step.
    ASSERT_GT(rowsInView, 2);
    const ColumnControl& control = *ColumnControl::Of(column_);
    press(VK_NEXT);
    EXPECT_EQ(control.firstVisibleLine(), rowsInView - 1);
    press(VK_NEXT);
    EXPECT_EQ(control.firstVisibleLine(), 2 * (rowsInView - 1));
    press(VK_PRIOR);
    EXPECT_EQ(control.firstVisibleLine(), rowsInView - 1);
}

TEST_F(ColumnControlTest, AnswersTheTextMessagesOfAnEditControl) {
    // An empty text is one line to an EDIT's caller but no line in the control's own count.
    EXPECT_EQ(SendMessageW(column_, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(ColumnControl::Of(column_)->lineCount(), 0u);
    setText(L"ab\r\ncd\r\nef");
    EXPECT_EQ(text(), L"ab\r\ncd\r\nef");
    EXPECT_EQ(SendMessageW(column_, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 0}));

    // Offsets count a line break as two units, so "cd" is 4 to 6. The five units of "XY\r\nZ" take
    // its place and leave the caret at 4 + 5 = 9, in a text now 13 units long.
    SendMessageW(column_, EM_SETSEL, 4, 6);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{4, 6}));
    SendMessageW(column_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XY\r\nZ"));
    EXPECT_EQ(text(), L"ab\r\nXY\r\nZ\r\nef");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{9, 9}));

    // An end of -1 stands for the end of the text, which is 13 here.
    SendMessageW(column_, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 13}));
    // A start of -1 drops the selection where the caret is.
    SendMessageW(column_, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{13, 13}));
}

TEST_F(ColumnControlTest, TheKeyTableMovesSelectsAndEditsWithUndo) {
    // "three" covers 9 to 14: seven units of "one two", two of the line break, then five letters.
    setText(L"one two\r\nthree");
    press(VK_END, true);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{14, 14}));
    press(VK_LEFT, true, true);  // select the word before
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{9, 14}));
    type(L"四");
    EXPECT_EQ(text(), L"one two\r\n四");
    // The first Backspace takes 四 and the second takes both units of the line break at once.
    press(VK_BACK);
    press(VK_BACK);
    EXPECT_EQ(text(), L"one two");
    // Deleting on from where the last deletion stopped is one step of the history.
    press('Z', true);
    EXPECT_EQ(text(), L"one two\r\n四");
    // The typed character replaced the selected word in a single step, so one undo brings "three"
    // back whole.
    press('Z', true);
    EXPECT_EQ(text(), L"one two\r\nthree");
    press('Y', true);
    EXPECT_EQ(text(), L"one two\r\n四");
    press(VK_HOME, true);
    press(VK_RIGHT, true, true);  // to the next word, past the blank
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 4}));
    // Enter replaces the selection, so "one " with its blank gives way to a line break.
    press(VK_RETURN);
    EXPECT_EQ(text(), L"\r\ntwo\r\n四");
}

TEST_F(ColumnControlTest, CopiesAndPastesThroughTheClipboard) {
    setText(L"路径一\r\n路径二");
    SendMessageW(column_, EM_SETSEL, 0, -1);
    press('C', true);
    EXPECT_EQ(ClipboardText(parent_), L"路径一\r\n路径二");
    // The caret goes to the front with nothing selected, so the paste is added before the old
    // text, and its last line runs into the old first one.
    SendMessageW(column_, EM_SETSEL, 0, 0);
    press('V', true);
    EXPECT_EQ(text(), L"路径一\r\n路径二路径一\r\n路径二");
}

TEST_F(ColumnControlTest, ALargeCopyIsMadeWhenItIsPasted) {
    ColumnControl::Of(column_)->appendLines(std::make_shared<NumberedLines>(20'000));
    SendMessageW(column_, WM_COMMAND, CopyAllCommandId(), 0);
    ASSERT_TRUE(OpenClipboard(parent_));
    // Data promised for later is asked of the clipboard's owner when somebody wants it, so the
    // column itself has to be the owner.
    EXPECT_EQ(GetClipboardOwner(), column_);
    // Only one window can have the clipboard open at a time, so it is let go before it is read.
    CloseClipboard();
    const std::optional<std::wstring> pasted = ClipboardText(parent_);
    ASSERT_TRUE(pasted.has_value());
    // The first three lines are 4 + 4 + 2 units, and the last is 行 with five digits. No line break
    // follows the last line.
    EXPECT_EQ(pasted->substr(0, 10), L"行0\r\n行1\r\n行2");
    EXPECT_EQ(pasted->substr(pasted->size() - 6), L"行19999");
    EXPECT_EQ(*pasted, ColumnControl::Of(column_)->wholeText());
}

TEST_F(ColumnControlTest, TellsAccessibilityToolsItsHeadingRoleAndText) {
    // The accessibility interface is a COM object, so COM is started first and ended only after
    // the interface is released.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    setText(L"甲\r\n乙");
    IAccessible* accessible = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(column_, static_cast<DWORD>(OBJID_CLIENT),
                                                     __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&accessible))));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // Strings handed back by these getters belong to the caller, who frees them with
    // SysFreeString.
    BSTR name = nullptr;
    BSTR value = nullptr;
    VARIANT role{};
    EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
    EXPECT_EQ(accessible->get_accValue(self, &value), S_OK);
    EXPECT_EQ(accessible->get_accRole(self, &role), S_OK);
    // The name is the heading that the fixture passed when it made the column.
    EXPECT_EQ(std::wstring(name), L"文件路径");
    EXPECT_EQ(std::wstring(value), L"甲\r\n乙");
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    SysFreeString(name);
    SysFreeString(value);
    accessible->Release();
    CoUninitialize();
}

TEST_F(ColumnControlTest, ScrollsAMillionLinesWithThirtyTwoBitPositions) {
    ColumnControl::Of(column_)->appendLines(std::make_shared<NumberedLines>(1'000'000));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(column_, SB_VERT, &info);
    // Positions count lines from 0, so the last of a million is 999,999.
    EXPECT_EQ(info.nMax, 999'999);
    press(VK_END, true);
    GetScrollInfo(column_, SB_VERT, &info);
    // At the end the last page is exactly full: with a page of 8 lines the position is 999,992.
    EXPECT_EQ(info.nPos + static_cast<int>(info.nPage), 1'000'000);
    // A scroll message carries only 16 bits of position, so places beyond 65,535 have to come from
    // the scroll info.
    EXPECT_GT(info.nPos, 0xFFFF);
}

std::wstring Repeated(const std::wstring& text, int times) {
    std::wstring out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(ColumnControlTest, ALongLineWrapsAtWordsOrAnywhereAndStillCountsAsOneLine) {
    ColumnControl& column = *ColumnControl::Of(column_);
    struct Row {
        std::wstring line;
        // Whether a row may start only after a blank.
        bool atWords;
        // How many units shorter than the first a row but the last may be: a word that did not
        // fit, or narrower characters.
        DWORD slack;
    };
    const std::vector<Row> rows = {
        {Repeated(L"word ", 40), true, 5},
        {Repeated(L"Track 01 - Intro.mp3 ", 12), true, 10},
        // A path has no blank to break at: it breaks where it meets the edge.
        {L"C:" + Repeated(L"\\folder", 30), false, 5},
        {Repeated(L"文件名称", 20), false, 1},
    };
    for (const Row& row : rows) {
        setText(row.line.c_str());
        EXPECT_EQ(SendMessageW(column_, EM_GETLINECOUNT, 0, 0), 1);
        // Three rows are the fewest that give the comparison of row lengths below something to
        // compare.
        ASSERT_GT(column.rowCount(0), 2);
        const std::vector<DWORD> starts = rowStarts();
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(column.rowCount(0)));
        EXPECT_EQ(starts.front(), 0u);
        for (std::size_t index = 1; index < starts.size(); ++index) {
            EXPECT_GT(starts[index], starts[index - 1]);
            if (row.atWords) {
                // The blank stays at the end of the row it breaks, so the unit before each later
                // start is a blank.
                EXPECT_EQ(row.line[starts[index] - 1], L' ') << starts[index];
            }
        }
        // The rows fill the width.
        const DWORD first = starts[1];
        // The first row starts at 0, so the second start is its length. If that is 40, a slack of
        // 5 lets the following rows be no shorter than 35. The last row is left out, since it ends
        // where the text does.
        for (std::size_t index = 2; index < starts.size(); ++index) {
            EXPECT_GE(starts[index] - starts[index - 1] + row.slack, first) << index;
        }
    }
}

TEST_F(ColumnControlTest, UpDownHomeAndEndGoByRowsWithinAWrappedLine) {
    const std::wstring line = Repeated(L"word ", 40);
    setText((line + L"\r\nlast").c_str());
    const int rows = ColumnControl::Of(column_)->rowCount(0);
    ASSERT_GT(rows, 2);
    // Were eight words to fit in a row, End would stop at 39, on the blank, and the next row would
    // start at 40.
    press(VK_END);
    const DWORD firstEnd = caret();
    // A row that wrapped at a blank ends before it.
    EXPECT_EQ(line[firstEnd], L' ');
    press(VK_DOWN);
    const DWORD below = caret();
    EXPECT_GT(below, firstEnd);
    press(VK_HOME);
    EXPECT_EQ(caret(), firstEnd + 1);
    press(VK_END);
    EXPECT_GE(caret(), below);
    EXPECT_EQ(line[caret()], L' ');
    press(VK_UP);
    EXPECT_LE(caret(), firstEnd);
    // Down goes through every row of the line before the next line.
    press(VK_HOME, true);
    // One Down fewer than there are rows ends on the last row of the wrapped line.
    for (int row = 1; row < rows; ++row) press(VK_DOWN);
    EXPECT_LT(caret(), line.size());
    press(VK_DOWN);
    // The next line starts two units past the end of this one, after the line break.
    EXPECT_GE(caret(), line.size() + 2);
    press(VK_UP);
    EXPECT_LT(caret(), line.size());
}

// A line of 文件名=文件路径 whose name is Arabic: the = and the path stand to the right of the
// name, as typed, rather than the whole line being drawn from the right.
TEST_F(ColumnControlTest, ALineBeginningWithARightToLeftNameIsLaidOutLeftToRight) {
    const std::wstring name = L"ملف";
    const std::wstring line = name + L"=/tmp/" + name + L".txt";
    // The reference is taken once and read after each change of mode and text, so it relies on the
    // control keeping the same layout object.
    const column::ColumnLayout& layout = ColumnControl::Of(column_)->layout();
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "wrapping" : "not wrapping");
        ColumnControl::Of(column_)->setWrapsLines(wraps);
        setText(line.c_str());
        const auto x = [&](std::size_t column) {
            return layout.xOf({0, static_cast<column::TextIndex>(column)});
        };
        const std::size_t equals = name.size();
        for (std::size_t letter = 0; letter < name.size(); ++letter) {
            // The name is drawn from right to left, so its first letter begins at the right edge
            // of the name, where the = begins too. Hence "at most" for the letters, and strictly
            // less from the second one on.
            EXPECT_LE(x(letter), x(equals)) << letter;
        }
        EXPECT_LT(x(1), x(equals));
        EXPECT_GT(x(equals + 1), x(equals));
        EXPECT_GT(x(line.size() - 1), x(equals + 1));
    }
}

// A path far longer than any screen: shaped a piece at a time, it still wraps, scrolls across,
// and the caret and a selection reach its end.
TEST_F(ColumnControlTest, ALineOfHundredsOfThousandsOfUnitsReachesItsEnd) {
    // 800 pieces of 256 units and the 6 of the file name make 204,806 units, well past what 16
    // bits can count.
    const std::wstring line = Repeated(L"\\" + std::wstring(255, L'd'), 800) + L"\\a.txt";
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "wrapping" : "not wrapping");
        ColumnControl::Of(column_)->setWrapsLines(wraps);
        setText((L"first\r\n" + line).c_str());
        press(VK_END, true);
        // The 7 is "first" with its line break.
        EXPECT_EQ(caret(), 7 + line.size());
        if (wraps) {
            EXPECT_EQ(ColumnControl::Of(column_)->firstVisibleLine(), 1);
            EXPECT_GT(ColumnControl::Of(column_)->rowCount(1), 1000);
            EXPECT_GT(ColumnControl::Of(column_)->firstVisibleRow(), 1000);
        } else {
            EXPECT_GT(scrollInfo(SB_HORZ).nPos, 100'000);
        }
        press(VK_HOME, false, true);
        const auto [start, end] = selection();
        // Without wrapping, Home goes to the start of the line and the selection is all of it.
        // With wrapping it stops at the start of the last row, whose length depends on the font,
        // so that case rests on the next check.
        EXPECT_EQ(end - start, wraps ? end - start : line.size());
        EXPECT_LT(start, end);
        press(VK_HOME, true);
        EXPECT_EQ(caret(), 0u);
        EXPECT_EQ(scrollInfo(SB_HORZ).nPos, 0);
    }
}

TEST_F(ColumnControlTest, LinesWrapAgainWhenTheColumnIsResized) {
    setText(Repeated(L"word ", 40).c_str());
    ColumnControl& column = *ColumnControl::Of(column_);
    const int rows = column.rowCount(0);
    // MoveWindow sends the size change before it returns. With FALSE it asks for no repaint, so
    // the row count must be right without one.
    MoveWindow(column_, 0, 0, 140, 160, FALSE);
    EXPECT_GT(column.rowCount(0), rows);
    MoveWindow(column_, 0, 0, 2800, 160, FALSE);
    EXPECT_EQ(column.rowCount(0), 1);
}

TEST_F(ColumnControlTest, AtTheBarsEndTheLastScreenShowsThoughItStartsWithinAWrappedLine) {
    ColumnControl& column = *ColumnControl::Of(column_);
    // Lines enough to scroll, the last of which takes more rows than the screen shows.
    std::wstring text;
    for (int line = 0; line < 30; ++line) text += L"line " + std::to_wstring(line) + L"\r\n";
    text += Repeated(L"word ", 200);
    setText(text.c_str());
    const int lastRows = column.rowCount(30);
    SendMessageW(column_, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(column.firstVisibleLine(), 30);
    const int top = column.firstVisibleRow();
    // The top row lies strictly inside the line: neither its first row nor its last alone on the
    // screen.
    EXPECT_GT(top, 0);
    EXPECT_LT(top, lastRows - 1);
    const SCROLLINFO info = scrollInfo(SB_VERT);
    EXPECT_EQ(info.nPos, 30);
    // A bar can be moved no further than nMax - nPage + 1. With a page of 8, nMax is 37 and the
    // furthest position is 30, the wrapped line.
    EXPECT_EQ(info.nMax, 30 + static_cast<int>(info.nPage) - 1);
    // Scrolling on from there moves nothing, and the caret's End shows the same screen.
    SendMessageW(column_, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(column.firstVisibleRow(), top);
    SendMessageW(column_, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(column.firstVisibleLine(), 0);
    press(VK_END, true);
    EXPECT_EQ(column.firstVisibleLine(), 30);
    EXPECT_EQ(column.firstVisibleRow(), top);
    // Row by row up through the wrapped line: the bar stays on it.
    SendMessageW(column_, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(column.firstVisibleRow(), top - 1);
    EXPECT_EQ(scrollInfo(SB_VERT).nPos, 30);
}

// The menu's 自动换行 with its check mark, in the columns of one window together.
TEST_F(ColumnControlTest, WrappingTurnsOffAndOnFromTheMenuInAllTheColumns) {
    // The second column is a child of the same window and is destroyed along with it.
    HWND other = ColumnControl::Create(parent_, 2, L"文件名");
    MoveWindow(other, 0, 0, 280, 160, FALSE);
    // Builds the menu anew on each call, so the check mark is that of the moment, and gives the
    // entry's command and whether it is checked. The result is empty if no caption matches
    // exactly.
    const auto wrappingEntry = [&]() -> std::optional<std::pair<UINT, bool>> {
        HMENU menu = ColumnControl::Of(column_)->createContextMenu();
        std::optional<std::pair<UINT, bool>> found;
        for (int index = 0; index < GetMenuItemCount(menu); ++index) {
            wchar_t caption[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(index), caption, 64, MF_BYPOSITION);
            if (std::wstring(caption) != L"自动换行") continue;
            found = {
                GetMenuItemID(menu, index),
                (GetMenuState(menu, static_cast<UINT>(index), MF_BYPOSITION) & MF_CHECKED) != 0};
        }
        // This menu is attached to no window, so nothing else would free it.
        DestroyMenu(menu);
        return found;
    };
    setText(Repeated(L"word ", 40).c_str());
    UpdateWindow(column_);
    std::optional<std::pair<UINT, bool>> entry = wrappingEntry();
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->second);
    EXPECT_FALSE(horizontalBarEnabled());

    // The command goes to one column only, yet the other must follow.
    SendMessageW(column_, WM_COMMAND, entry->first, 0);
    EXPECT_FALSE(ColumnControl::Of(column_)->wrapsLines());
    EXPECT_FALSE(ColumnControl::Of(other)->wrapsLines());
    EXPECT_EQ(ColumnControl::Of(column_)->rowCount(0), 1);
    UpdateWindow(column_);
    EXPECT_TRUE(horizontalBarEnabled());
    const SCROLLINFO wide = scrollInfo(SB_HORZ);
    EXPECT_GT(wide.nMax, static_cast<int>(wide.nPage));
    entry = wrappingEntry();
    ASSERT_TRUE(entry.has_value());
    EXPECT_FALSE(entry->second);

    SendMessageW(column_, WM_COMMAND, entry->first, 0);
    EXPECT_TRUE(ColumnControl::Of(column_)->wrapsLines());
    EXPECT_TRUE(ColumnControl::Of(other)->wrapsLines());
    EXPECT_GT(ColumnControl::Of(column_)->rowCount(0), 1);
    EXPECT_FALSE(horizontalBarEnabled());
    EXPECT_TRUE(wrappingEntry()->second);
}

TEST_F(ColumnControlTest, ARowNeverEndsWithinASurrogatePair) {
    // Characters beyond the first 65,536, each two units, with Chinese between some of them.
    const std::vector<std::wstring> lines = {Repeated(L"\U0001D4B3", 80),
                                             Repeated(L"\U00020000路\U00020001", 30)};
    // The second text has 5 units to a repeat, so its pairs start at even and odd offsets alike
    // and a break cannot avoid them by luck of parity.
    for (const std::wstring& line : lines) {
        setText(line.c_str());
        ASSERT_GT(ColumnControl::Of(column_)->rowCount(0), 1);
        for (const DWORD start : rowStarts()) {
            EXPECT_FALSE(start > 0 && IS_LOW_SURROGATE(line[start])) << start;
        }
        // Nor does Up or Down leave the caret within one.
        press(VK_HOME, true);
        // Right passes both units of the first pair, so the way down starts beside a character and
        // not at the row's edge.
        press(VK_RIGHT);
        for (int row = 1; row < ColumnControl::Of(column_)->rowCount(0); ++row) {
            press(VK_DOWN);
            // At the end of the line the index reads the terminating null, which is no surrogate.
            EXPECT_FALSE(IS_LOW_SURROGATE(line[caret()])) << caret();
        }
    }
}

}  // namespace
}  // namespace kobrana::win32
