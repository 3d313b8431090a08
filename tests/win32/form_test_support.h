#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "win32/main_form.h"

namespace kobrana::testing {

using win32::TForm1;

/// A control's text as an EDIT control gives it, also for the columns.
std::wstring TextOf(HWND window);

/// Holds Ctrl or Shift as the window reads them, from the thread's key state, until it goes.
class HeldKeys {
  public:
    explicit HeldKeys(bool ctrl, bool shift = false);
    ~HeldKeys();
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;
};

/// Presses `key` on `control` through the form's own handling, as the message loop would give it:
/// first as a dialog's key, then to the control, with the characters the key types.
void PressKey(HWND form, HWND control, UINT key, bool ctrl = false, bool shift = false);
/// Types `text` into `control`, a character at a time.
void Type(HWND control, const std::wstring& text);
/// Handles what is pending for the thread, as the message loop would.
void HandlePendingMessages(HWND form);

/// The main window, shown but not active, for the length of one test.
class ShownForm : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    TForm1* form_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace kobrana::testing
