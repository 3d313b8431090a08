/*
 * Gives the column tests a source of numbered lines and a fixture with one column in a window of
 * its own. Each test gets a new window, and destroying it takes the column along. Text and
 * selection are read back through messages, so the tests see what the caller of an EDIT control
 * would.
 */
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>

#include "listing/command/line_source.h"
#include "win32/column_control.h"

namespace kobrana::win32 {

/// Lines "行0", "行1", … made when asked, as a listing's are.
class NumberedLines final : public LineSource {
  public:
    explicit NumberedLines(std::size_t count) : count_(count) {}
    std::size_t lineCount() const override { return count_; }
    void appendLine(std::size_t index, std::string& out) const override {
        // Adds to what `out` already holds and puts no line break after the number.
        out += "行" + std::to_string(index);
    }

  private:
    std::size_t count_;
};

/// A column in a top-level window of its own, as the form holds it, read and written through
/// the messages of an EDIT control.
class ColumnWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        column_ = ColumnControl::Create(parent_, 1, L"文件路径");
        MoveWindow(column_, 0, 0, 280, 160, FALSE);
        ShowWindow(parent_, SW_SHOWNOACTIVATE);
    }
    void TearDown() override { DestroyWindow(parent_); }

    std::wstring text() const {
        // The length leaves out the terminating null but WM_GETTEXT's size includes it, hence the
        // extra unit. For "ab" the buffer is 3 long, 2 are copied, and the resize drops the null.
        std::wstring buffer(
            static_cast<std::size_t>(SendMessageW(column_, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
        const auto copied = SendMessageW(column_, WM_GETTEXT, buffer.size(),
                                         reinterpret_cast<LPARAM>(buffer.data()));
        buffer.resize(static_cast<std::size_t>(copied));
        return buffer;
    }
    void setText(const wchar_t* text) const {
        SendMessageW(column_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    std::pair<DWORD, DWORD> selection() const {
        DWORD start = 0;
        DWORD end = 0;
        // The pointers receive full 32-bit offsets, while the message's return value has only 16
        // bits for each.
        SendMessageW(column_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    HWND parent_ = nullptr;
    HWND column_ = nullptr;
};

}  // namespace kobrana::win32
