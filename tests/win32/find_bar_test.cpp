// Finding text in a column on Windows: the bar under the columns, finding as one types, the next
// and the previous match round the ends, the count, case, and a column of a million lines.
#include "win32/find_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/column/line_sources.h"
#include "tests/win32/form_test_support.h"
#include "win32/column_control.h"
#include "win32/skin_palette.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using column::testing::NumberedLines;
using testing::PressKey;
using testing::TextOf;
using testing::Type;

// Looks through the bar's direct children for the first whose whole text is `text`. The answer is
// null where none has it, and a message sent to a null window does nothing, so the first test
// checks that the four parts are there before it uses one.
HWND PartNamed(HWND bar, const wchar_t* text) {
    for (HWND part = GetWindow(bar, GW_CHILD); part != nullptr;
         part = GetWindow(part, GW_HWNDNEXT)) {
        if (TextOf(part) == text) return part;
    }
    return nullptr;
}

class FindInAColumn : public testing::ShownForm {
  protected:
    void SetUp() override {
        // The form must exist first: the bar and its field are looked up among its windows.
        ShownForm::SetUp();
        bar_ = FindBar::Of(form_->FindBar1);
        field_ = FindWindowExW(form_->FindBar1, nullptr, L"EDIT", nullptr);
    }
    // The focus goes to the column as well, which is where Esc is expected to bring it back to.
    void fill(HWND column, const wchar_t* text) {
        SendMessageW(column, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        SetFocus(column);
    }
    void open(HWND column) { PressKey(window_, column, 'F', true); }
    void key(UINT key, bool shift = false) { PressKey(window_, field_, key, false, shift); }
    // The selection as line, start column and end column.
    static std::vector<long long> selected(HWND column) {
        const column::ColumnEditor& shown = ColumnControl::Of(column)->editor();
        return {shown.selectionStart().line, shown.selectionStart().column,
                shown.selectionEnd().column};
    }
    // Counting goes on between messages, so it needs them handled here to come to an end. After
    // 5000 rounds, each with a sleep of a millisecond, it gives up without failing; a test that
    // must know looks at counting() afterwards.
    void waitForCount() {
        for (int i = 0; i < 5000 && bar_->counting(); ++i) {
            testing::HandlePendingMessages(window_);
            Sleep(1);
        }
    }

    FindBar* bar_ = nullptr;
    HWND field_ = nullptr;
};

TEST_F(FindInAColumn, CtrlFOpensTheBarUnderTheColumnsAndEscClosesIt) {
    fill(form_->Memo2, L"a");
    EXPECT_FALSE(IsWindowVisible(form_->FindBar1));
    // Kept to tell that the column gives up height for the bar and gets it back to the pixel.
    RECT columnBefore{};
    GetWindowRect(form_->Memo2, &columnBefore);
    open(form_->Memo2);
    ASSERT_TRUE(IsWindowVisible(form_->FindBar1));
    EXPECT_EQ(GetFocus(), field_);
    RECT bar{};
    RECT column{};
    GetWindowRect(form_->FindBar1, &bar);
    GetWindowRect(form_->Memo2, &column);
    // The columns make room for the bar.
    EXPECT_GE(bar.top, column.bottom);
    EXPECT_LT(column.bottom, columnBefore.bottom);
    for (const wchar_t* part : {L"上一个", L"下一个", L"区分大小写", L"关闭"}) {
        EXPECT_NE(PartNamed(form_->FindBar1, part), nullptr) << Narrow(part);
    }
    EXPECT_EQ(SendMessageW(PartNamed(form_->FindBar1, L"区分大小写"), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);

    // Esc is the field's, not the window's.
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(form_->FindBar1));
    EXPECT_EQ(GetFocus(), form_->Memo2);
    GetWindowRect(form_->Memo2, &column);
    EXPECT_EQ(column.bottom, columnBefore.bottom);
    open(form_->Memo2);
    SendMessageW(PartNamed(form_->FindBar1, L"关闭"), BM_CLICK, 0, 0);
    EXPECT_FALSE(IsWindowVisible(form_->FindBar1));
}

TEST_F(FindInAColumn, FindsAsOneTypesFromTheCaretAndStepsRoundBothEnds) {
    fill(form_->Memo1, L"alpha.txt\r\nbeta.TXT\r\ngamma\r\ndelta.txt");
    // "alpha.txt" has 9 characters and its line break 2, so offset 11 is the start of the second
    // line.
    SendMessageW(form_->Memo1, EM_SETSEL, 11, 11);  // the start of "beta.TXT"
    open(form_->Memo1);
    Type(field_, L"t");
    EXPECT_EQ(selected(form_->Memo1), (std::vector<long long>{1, 2, 3}));
    // The search does not go on past the match already shown: "tx" moves from column 2 to column
    // 5, and "txt" then stays there. Going on from the end of "tx" would land on "delta.txt"
    // instead.
    Type(field_, L"xt");
    EXPECT_EQ(selected(form_->Memo1), (std::vector<long long>{1, 5, 8}));
    EXPECT_EQ(bar_->countText(), L"第 2 个，共 3 个");

    // Each row starts from the match the row before it left. The second row goes from the last
    // match round to the first, and the last row goes the other way round.
    const struct {
        UINT key;
        bool shift;
        std::vector<long long> selected;
        std::wstring count;
    } steps[] = {
        {VK_RETURN, false, {3, 6, 9}, L"第 3 个，共 3 个"},
        {VK_RETURN, false, {0, 6, 9}, L"第 1 个，共 3 个"},
        {VK_F3, false, {1, 5, 8}, L"第 2 个，共 3 个"},
        {VK_F3, false, {3, 6, 9}, L"第 3 个，共 3 个"},
        {VK_RETURN, true, {1, 5, 8}, L"第 2 个，共 3 个"},
        {VK_F3, true, {0, 6, 9}, L"第 1 个，共 3 个"},
        {VK_F3, true, {3, 6, 9}, L"第 3 个，共 3 个"},
    };
    for (const auto& step : steps) {
        key(step.key, step.shift);
        EXPECT_EQ(selected(form_->Memo1), step.selected);
        EXPECT_EQ(bar_->countText(), step.count);
        EXPECT_EQ(GetFocus(), field_);
    }
    SendMessageW(PartNamed(form_->FindBar1, L"上一个"), BM_CLICK, 0, 0);
    EXPECT_EQ(selected(form_->Memo1), (std::vector<long long>{1, 5, 8}));
    SendMessageW(PartNamed(form_->FindBar1, L"下一个"), BM_CLICK, 0, 0);
    EXPECT_EQ(selected(form_->Memo1), (std::vector<long long>{3, 6, 9}));

    // Case counts only when asked to.
    SendMessageW(PartNamed(form_->FindBar1, L"区分大小写"), BM_CLICK, 0, 0);
    // Selects the field's old text so that the typing replaces it; otherwise the field would hold
    // "txtTXT".
    SendMessageW(field_, EM_SETSEL, 0, -1);
    Type(field_, L"TXT");
    EXPECT_EQ(selected(form_->Memo1), (std::vector<long long>{1, 5, 8}));
    EXPECT_EQ(bar_->countText(), L"第 1 个，共 1 个");
    // Return found rather than made a new line, and 生成 was not pressed.
    EXPECT_EQ(TextOf(form_->Memo1), L"alpha.txt\r\nbeta.TXT\r\ngamma\r\ndelta.txt");
}

TEST_F(FindInAColumn, NothingFoundIsSaidByTheCountAndTheField) {
    fill(form_->Memo3, L"a=/x/a\r\nb=/x/b");
    SendMessageW(form_->Memo3, EM_SETSEL, 3, 3);
    open(form_->Memo3);
    // Asks the bar for the field's background as an EDIT control asks its parent before it paints,
    // so no painting has to be waited for.
    const auto fieldBrush = [this] {
        HDC dc = GetDC(field_);
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(form_->FindBar1, WM_CTLCOLOREDIT,
                                                                 reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(field_)));
        ReleaseDC(field_, dc);
        return brush;
    };
    EXPECT_EQ(fieldBrush(), EditBackgroundBrush());
    Type(field_, L"zz");
    EXPECT_EQ(bar_->countText(), L"未找到");
    EXPECT_TRUE(bar_->showsNotFound());
    EXPECT_NE(fieldBrush(), EditBackgroundBrush());
    // A search that finds nothing leaves the caret where it was.
    EXPECT_EQ(selected(form_->Memo3), (std::vector<long long>{0, 3, 3}));
    // The two backspaces clear "zz" first. With case not counted, "/X/" then matches "/x/".
    Type(field_, L"\b\b/X/");
    EXPECT_FALSE(bar_->showsNotFound());
    EXPECT_EQ(fieldBrush(), EditBackgroundBrush());
    // The caret stood past the first line's "/x/", so the search went on to the second.
    EXPECT_EQ(bar_->countText(), L"第 2 个，共 2 个");
    EXPECT_EQ(selected(form_->Memo3), (std::vector<long long>{1, 2, 5}));
}

TEST_F(FindInAColumn, AMillionLinesFindTheLastAndCountBetweenMessages) {
    ColumnControl::Of(form_->Memo2)->appendLines(std::make_shared<NumberedLines>(1'000'000));
    SetFocus(form_->Memo2);
    open(form_->Memo2);
    Type(field_, L"line 99999");
    EXPECT_EQ(selected(form_->Memo2), (std::vector<long long>{99'998, 13, 23}));
    waitForCount();
    EXPECT_FALSE(bar_->counting());
    // line 99999 and line 999990 to 999999.
    EXPECT_EQ(bar_->countText(), L"第 1 个，共 11 个");
    // Back from the first match goes round to the last.
    key(VK_RETURN, true);
    EXPECT_EQ(selected(form_->Memo2), (std::vector<long long>{999'998, 13, 23}));
    waitForCount();
    EXPECT_EQ(bar_->countText(), L"第 11 个，共 11 个");
    // The match is in view.
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_ALL;
    GetScrollInfo(form_->Memo2, SB_VERT, &vertical);
    // nPos is the first line in view and nPage how many fit, so the last match's line must lie in
    // that range.
    EXPECT_LE(vertical.nPos, 999'998);
    EXPECT_GT(vertical.nPos + static_cast<int>(vertical.nPage), 999'998);
}

// An edit in the column makes the count out of date, so it goes until the next search.
TEST_F(FindInAColumn, AnEditForgetsTheCount) {
    fill(form_->Memo1, L"ab\r\nab");
    open(form_->Memo1);
    Type(field_, L"ab");
    EXPECT_EQ(bar_->countText(), L"第 1 个，共 2 个");
    SendMessageW(form_->Memo1, EM_SETSEL, 0, 0);
    // The text becomes "xab" and "ab", which moves the first match to columns 1 to 3.
    SendMessageW(form_->Memo1, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
    EXPECT_EQ(bar_->countText(), L"");
    key(VK_RETURN);
    EXPECT_EQ(selected(form_->Memo1), (std::vector<long long>{0, 1, 3}));
    EXPECT_EQ(bar_->countText(), L"第 1 个，共 2 个");
}

}  // namespace
}  // namespace kobrana::win32
