/*
 * Builds a modal box from a plain window class and a message loop of its own, without a dialog
 * template. ShowLinkFailure() disables the owner, creates the window with a pointer to its local
 * BoxState and pumps messages until the window is gone or the thread is told to quit.
 * BoxProcedure() finds the state through the window's user data, makes the controls at WM_CREATE
 * and destroys the box on 确定.
 */
#include "win32/link_failure_box.h"

#include "win32/clipboard_text.h"
#include "win32/create_param.h"
#include "win32/window_font.h"

namespace kobrana::win32 {
namespace {

enum ControlId { kAddressId = 101, kCopyId = 102 };

struct BoxState {
    std::wstring address;
    HFONT font = nullptr;
    HWND addressField = nullptr;
};

// `place` is not an ordinary rectangle: its right and bottom hold the width and height. The text
// at 12 with width 456 thus ends at 468, leaving 12 of the 480 wide client.
HWND AddChild(HWND box, const wchar_t* kind, const wchar_t* text, DWORD style, RECT place, int id,
              HFONT font) {
    HWND child = CreateWindowExW(
        0, kind, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top, place.right,
        place.bottom, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void CreateControls(HWND box, BoxState& state) {
    const UINT dpi = GetDpiForWindow(box);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
    state.font = CreateWindowFont(dpi);
    AddChild(box, L"STATIC", L"无法打开网页。请复制下面的地址，在浏览器中打开：", SS_LEFT,
             {scaled(12), scaled(12), scaled(456), scaled(16)}, -1, state.font);
    state.addressField = AddChild(
        box, L"EDIT", state.address.c_str(), WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL,
        {scaled(12), scaled(36), scaled(456), scaled(22)}, kAddressId, state.font);
    AddChild(box, L"BUTTON", L"复制地址", WS_TABSTOP | BS_PUSHBUTTON,
             {scaled(288), scaled(70), scaled(86), scaled(26)}, kCopyId, state.font);
    AddChild(box, L"BUTTON", L"确定", WS_TABSTOP | BS_DEFPUSHBUTTON,
             {scaled(382), scaled(70), scaled(86), scaled(26)}, IDOK, state.font);
    SetFocus(state.addressField);
    SendMessageW(state.addressField, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK BoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE:
            KeepCreateParam<BoxState>(box, lParam);
            break;
        case WM_CREATE:
            CreateControls(box, *state);
            return 0;
        case WM_COMMAND:
            // Copying leaves the box open, so the address stays in view. Closing from the title
            // bar does not come here: the default handling of WM_CLOSE destroys the window.
            if (LOWORD(wParam) == kCopyId) SetClipboardText(box, state->address);
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) DestroyWindow(box);
            return 0;
        case WM_DESTROY:
            DeleteObject(state->font);
            return 0;
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

void RegisterBoxClass() {
    // A static local registers the class at the first call only, as a second registration under
    // the same name would fail.
    static const bool registered = [] {
        WNDCLASSEXW kind{};
        kind.cbSize = sizeof(kind);
        kind.lpfnWndProc = BoxProcedure;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        kind.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        kind.lpszClassName = kLinkFailureBoxClass;
        return RegisterClassExW(&kind) != 0;
    }();
    static_cast<void>(registered);
}

}  // namespace

void ShowLinkFailure(const std::wstring& address, HWND owner) {
    RegisterBoxClass();
    BoxState state{address};
    const UINT dpi = owner != nullptr ? GetDpiForWindow(owner) : USER_DEFAULT_SCREEN_DPI;
    RECT frame{0, 0, MulDiv(480, static_cast<int>(dpi), 96),
               MulDiv(108, static_cast<int>(dpi), 96)};
    constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Until here `frame` is the client size, 720 by 162 at 144 dpi. The call grows it by the
    // caption and borders, so the controls keep the room they were laid out for.
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME, dpi);
    RECT ownerFrame{};
    if (owner != nullptr) GetWindowRect(owner, &ownerFrame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centres the box on the owner: for an owner from 100 to 900 and a box 500 wide, left is (1000
    // - 500) / 2 = 250.
    const int left = (ownerFrame.left + ownerFrame.right - width) / 2;
    const int top = (ownerFrame.top + ownerFrame.bottom - height) / 2;

    // Modal as a message box is: the owner takes no input until the box has gone.
    const bool ownerWasEnabled = owner != nullptr && !EnableWindow(owner, FALSE);
    HWND box =
        CreateWindowExW(WS_EX_DLGMODALFRAME, kLinkFailureBoxClass, L"无法打开网页", kStyle, left,
                        top, width, height, owner, nullptr, GetModuleHandleW(nullptr), &state);
    if (box != nullptr) {
        ShowWindow(box, SW_SHOW);
        MSG message;
        while (IsWindow(box)) {
            const BOOL got = GetMessageW(&message, nullptr, 0, 0);
            // 0 stands for WM_QUIT and -1 for an error; both end the loop, but only the quit is
            // passed on.
            if (got <= 0) {
                // A quit asked for while the box shows is for the main loop.
                if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
                break;
            }
            if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) {
                DestroyWindow(box);
                continue;
            }
            // Handles Tab and Return among the controls. What it has processed must not be
            // dispatched a second time.
            if (IsDialogMessageW(box, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (ownerWasEnabled) {
        EnableWindow(owner, TRUE);
        // The owner was still disabled when the box went, so the system may have activated some
        // other window; this brings the owner back.
        SetActiveWindow(owner);
    }
}

}  // namespace kobrana::win32
