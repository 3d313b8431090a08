/*
 * Gives the tests a form and the means to work it on their own thread, without a running message
 * loop. Keys pass through the form's dialog handling before they reach a control, while typed text
 * goes straight to the control. Held keys live in the thread's key state, which their end clears
 * whole.
 */
#include "tests/win32/form_test_support.h"

namespace kobrana::testing {

using win32::HandleDialogMessage;

std::wstring TextOf(HWND window) {
    // One more unit for the null that WM_GETTEXT writes; the count it returns leaves the null out,
    // so the resize drops it.
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    const auto copied =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

HeldKeys::HeldKeys(bool ctrl, bool shift) {
    BYTE keys[256] = {};
    if (ctrl) keys[VK_CONTROL] = 0x80;
    if (shift) keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
}

HeldKeys::~HeldKeys() {
    BYTE noKeys[256] = {};
    SetKeyboardState(noKeys);
}

void HandlePendingMessages(HWND form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (HandleDialogMessage(form, message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PressKey(HWND form, HWND control, UINT key, bool ctrl, bool shift) {
    const HeldKeys held(ctrl, shift);
    MSG message{control, WM_KEYDOWN, key, 1, static_cast<DWORD>(GetMessageTime()), {}};
    // The message did not come from the queue, so it is translated here; a WM_CHAR that comes of
    // it is posted and handled below.
    if (!HandleDialogMessage(form, message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    HandlePendingMessages(form);
}

void Type(HWND control, const std::wstring& text) {
    for (const wchar_t unit : text) SendMessageW(control, WM_CHAR, unit, 1);
}

void ShownForm::SetUp() {
    form_ = &TForm1::Create();
    window_ = form_->Form1;
    ShowWindow(window_, SW_SHOWNOACTIVATE);
}

void ShownForm::TearDown() {
    if (IsWindow(window_)) DestroyWindow(window_);
    // The window's end asks the thread to quit; the next test's window must not hear it.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace kobrana::testing
