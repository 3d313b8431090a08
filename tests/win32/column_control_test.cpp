#include "win32/column_control.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <memory>
#include <string>

#include "column_window.h"
#include "win32/clipboard_text.h"

namespace kobrana::win32 {
namespace {

class ColumnControlTest : public ColumnWindowTest {
  protected:
    // Presses `key` with Ctrl or Shift held as the column reads them, from the thread's state.
    void press(UINT key, bool ctrl = false, bool shift = false) const {
        BYTE keys[256] = {};
        if (ctrl) keys[VK_CONTROL] = 0x80;
        if (shift) keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        SendMessageW(column_, WM_KEYDOWN, key, 0);
        BYTE noKeys[256] = {};
        SetKeyboardState(noKeys);
    }
    void type(const std::wstring& text) const {
        for (const wchar_t unit : text) SendMessageW(column_, WM_CHAR, unit, 0);
    }
};

TEST_F(ColumnControlTest, AnswersTheTextMessagesOfAnEditControl) {
    EXPECT_EQ(SendMessageW(column_, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(ColumnControl::Of(column_)->lineCount(), 0u);
    setText(L"ab\r\ncd\r\nef");
    EXPECT_EQ(text(), L"ab\r\ncd\r\nef");
    EXPECT_EQ(SendMessageW(column_, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 0}));

    SendMessageW(column_, EM_SETSEL, 4, 6);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{4, 6}));
    SendMessageW(column_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"XY\r\nZ"));
    EXPECT_EQ(text(), L"ab\r\nXY\r\nZ\r\nef");
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{9, 9}));

    SendMessageW(column_, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 13}));
    // A start of -1 drops the selection where the caret is.
    SendMessageW(column_, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{13, 13}));
}

TEST_F(ColumnControlTest, TheKeyTableMovesSelectsAndEditsWithUndo) {
    setText(L"one two\r\nthree");
    press(VK_END, true);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{14, 14}));
    press(VK_LEFT, true, true);  // select the word before
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{9, 14}));
    type(L"四");
    EXPECT_EQ(text(), L"one two\r\n四");
    press(VK_BACK);
    press(VK_BACK);
    EXPECT_EQ(text(), L"one two");
    // Deleting on from where the last deletion stopped is one step of the history.
    press('Z', true);
    EXPECT_EQ(text(), L"one two\r\n四");
    press('Z', true);
    EXPECT_EQ(text(), L"one two\r\nthree");
    press('Y', true);
    EXPECT_EQ(text(), L"one two\r\n四");
    press(VK_HOME, true);
    press(VK_RIGHT, true, true);  // to the next word, past the blank
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 4}));
    press(VK_RETURN);
    EXPECT_EQ(text(), L"\r\ntwo\r\n四");
}

TEST_F(ColumnControlTest, CopiesAndPastesThroughTheClipboard) {
    setText(L"路径一\r\n路径二");
    SendMessageW(column_, EM_SETSEL, 0, -1);
    press('C', true);
    EXPECT_EQ(ClipboardText(parent_), L"路径一\r\n路径二");
    SendMessageW(column_, EM_SETSEL, 0, 0);
    press('V', true);
    EXPECT_EQ(text(), L"路径一\r\n路径二路径一\r\n路径二");
}

TEST_F(ColumnControlTest, ALargeCopyIsMadeWhenItIsPasted) {
    ColumnControl::Of(column_)->appendLines(std::make_shared<NumberedLines>(20'000));
    SendMessageW(column_, WM_COMMAND, CopyAllCommandId(), 0);
    ASSERT_TRUE(OpenClipboard(parent_));
    EXPECT_EQ(GetClipboardOwner(), column_);
    CloseClipboard();
    const std::optional<std::wstring> pasted = ClipboardText(parent_);
    ASSERT_TRUE(pasted.has_value());
    EXPECT_EQ(pasted->substr(0, 10), L"行0\r\n行1\r\n行2");
    EXPECT_EQ(pasted->substr(pasted->size() - 6), L"行19999");
    EXPECT_EQ(*pasted, ColumnControl::Of(column_)->wholeText());
}

TEST_F(ColumnControlTest, TellsAccessibilityToolsItsHeadingRoleAndText) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    setText(L"甲\r\n乙");
    IAccessible* accessible = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(column_, static_cast<DWORD>(OBJID_CLIENT),
                                                     __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&accessible))));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    BSTR value = nullptr;
    VARIANT role{};
    EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
    EXPECT_EQ(accessible->get_accValue(self, &value), S_OK);
    EXPECT_EQ(accessible->get_accRole(self, &role), S_OK);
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
    EXPECT_EQ(info.nMax, 999'999);
    press(VK_END, true);
    GetScrollInfo(column_, SB_VERT, &info);
    EXPECT_EQ(info.nPos + static_cast<int>(info.nPage), 1'000'000);
    EXPECT_GT(info.nPos, 0xFFFF);
}

}  // namespace
}  // namespace kobrana::win32
