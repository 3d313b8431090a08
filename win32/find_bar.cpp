/*
 * Searches a column for the text typed in a field and counts the matches in slices, so that the
 * window keeps answering meanwhile. Typing, the case box and the previous and next buttons lead to
 * find(), which asks the session for a match, selects it in the column and starts countSome(); a
 * timer repeats that until the count is done. forgetMatch() drops the session's state when the
 * column's text changes or the bar turns to another column. The window owns its FindBar:
 * WM_NCCREATE ties them together and WM_NCDESTROY deletes the object.
 */
#include "win32/find_bar.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "win32/column_control.h"
#include "win32/create_param.h"
#include "win32/skin_palette.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

constexpr wchar_t kFindBarClass[] = L"KobranaFindBar";
constexpr UINT_PTR kCountTimer = 1;
constexpr UINT_PTR kFieldSubclass = 1;
constexpr COLORREF kNotFoundBackground = RGB(
    form::kNotFoundBackground.red, form::kNotFoundBackground.green, form::kNotFoundBackground.blue);
// At 96 dpi: the bar's height and the widths of its parts, the field and the count sharing
// what is left.
constexpr int kHeight = 26;
constexpr int kMargin = 2;
constexpr int kButtonWidth = 60;
constexpr int kCaseBoxWidth = 96;
constexpr int kCloseWidth = 22;

// Child window ids, which come back in the low word of WM_COMMAND's wParam.
enum PartId : int { kField = 1, kPrevious, kNext, kMatchCase, kCount, kClose };

// Made once and kept, since the system still paints with the brush after WM_CTLCOLOREDIT has
// returned it.
HBRUSH NotFoundBrush() {
    static const HBRUSH brush = CreateSolidBrush(kNotFoundBackground);
    return brush;
}

// GetKeyState tells the state as of the message being handled, with the high bit set while the key
// is down.
bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

form::FindBarKey KeyOf(UINT key) {
    switch (key) {
        case VK_RETURN:
            return form::FindBarKey::Return;
        case VK_F3:
            return form::FindBarKey::F3;
        case VK_ESCAPE:
            return form::FindBarKey::Escape;
        default:
            return form::FindBarKey::Other;
    }
}

// The extra character is room for the terminating null; returning through c_str() cuts the text at
// that null, so neither it nor unused room ends up in the result.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return text.c_str();
}

}  // namespace

// The window class is registered on the first call only, by the static's initializer. The bar
// starts hidden, without WS_VISIBLE, until openFor() shows it, and WS_EX_CONTROLPARENT lets Tab
// reach the controls inside it.
FindBar& FindBar::Create(HWND parent, int id, std::function<void()> shownOrHidden) {
    static const ATOM kind = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        description.lpfnWndProc = Procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.hbrBackground = FormBackgroundBrush();
        description.lpszClassName = kFindBarClass;
        return RegisterClassExW(&description);
    }();
    static_cast<void>(kind);
    // The object comes before its window, so window_ is null until WM_NCCREATE fills it in.
    auto* bar = new FindBar(nullptr, std::move(shownOrHidden));
    CreateWindowExW(WS_EX_CONTROLPARENT, kFindBarClass, L"",
                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                    bar);
    return *bar;
}

// The class name is checked first because another kind of window may keep something else in
// GWLP_USERDATA.
FindBar* FindBar::Of(HWND window) {
    wchar_t kind[32] = {};
    if (GetClassNameW(window, kind, 32) == 0 || lstrcmpW(kind, kFindBarClass) != 0) return nullptr;
    return reinterpret_cast<FindBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

FindBar::FindBar(HWND window, std::function<void()> shownOrHidden)
    : window_(window), shownOrHidden_(std::move(shownOrHidden)) {}

// MulDiv rounds to the nearest pixel: 26 at 96 dpi becomes 33 at 120 dpi and 52 at 192.
int FindBar::Height(UINT dpi) { return MulDiv(kHeight, static_cast<int>(dpi), 96); }

void FindBar::createControls() {
    const auto part = [this](const wchar_t* kind, const wchar_t* text, DWORD style, int id,
                             DWORD extended = 0) {
        return CreateWindowExW(extended, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                               window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
    };
    field_ = part(L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, kField, WS_EX_CLIENTEDGE);
    previous_ = part(L"BUTTON", Wide(form::kFindPreviousCaption).c_str(), WS_TABSTOP | BS_OWNERDRAW,
                     kPrevious);
    next_ = part(L"BUTTON", Wide(form::kFindNextCaption).c_str(), WS_TABSTOP | BS_OWNERDRAW, kNext);
    matchCase_ = part(L"BUTTON", Wide(form::kFindMatchCaseCaption).c_str(),
                      WS_TABSTOP | BS_AUTOCHECKBOX, kMatchCase);
    count_ = part(L"STATIC", L"", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, kCount);
    // Drawn as a cross; its text names it to screen readers.
    close_ = part(L"BUTTON", Wide(form::kFindCloseName).c_str(), WS_TABSTOP | BS_OWNERDRAW, kClose);
    // The field's keys are seen before the EDIT control handles them; the bar's pointer goes along
    // as the reference data.
    SetWindowSubclass(field_, FieldProcedure, kFieldSubclass, reinterpret_cast<DWORD_PTR>(this));
}

void FindBar::layout() {
    RECT client{};
    GetClientRect(window_, &client);
    const auto dpi = static_cast<int>(GetDpiForWindow(window_));
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    const int top = scaled(kMargin);
    const int height = client.bottom - top;
    // Six margins: one before the field and one between each pair of neighbours, so the close
    // button ends at the right edge. At 96 dpi this is 120 + 96 + 22 + 12 = 250, and a bar 650
    // wide leaves 200 each for field and count.
    const int fixed = 2 * scaled(kButtonWidth) + scaled(kCaseBoxWidth) + scaled(kCloseWidth) +
                      6 * scaled(kMargin);
    // A bar narrower than its fixed parts gives the field and the count no width rather than a
    // negative one.
    const int shared = std::max(0, static_cast<int>(client.right) - fixed) / 2;
    int x = scaled(kMargin);
    const auto place = [&](HWND part, int width) {
        SetWindowPos(part, nullptr, x, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        x += width + scaled(kMargin);
    };
    place(field_, shared);
    place(previous_, scaled(kButtonWidth));
    place(next_, scaled(kButtonWidth));
    place(matchCase_, scaled(kCaseBoxWidth));
    place(count_, shared);
    place(close_, scaled(kCloseWidth));
}

// Opening the bar again for the same column keeps the match and its count.
void FindBar::openFor(HWND column) {
    if (column != column_) {
        column_ = column;
        forgetMatch();
    }
    if (!IsWindowVisible(window_)) {
        // Shown without being activated; the focus is set below, after the owner has been told.
        ShowWindow(window_, SW_SHOWNA);
        shownOrHidden_();
    }
    SetFocus(field_);
    // Selects the whole text, so that typing replaces the last search.
    SendMessageW(field_, EM_SETSEL, 0, -1);
}

// Stops the counting but keeps the session. The focus goes back to the column last, if that window
// still exists.
void FindBar::closeBar() {
    KillTimer(window_, kCountTimer);
    counting_ = false;
    ShowWindow(window_, SW_HIDE);
    shownOrHidden_();
    if (IsWindow(column_)) SetFocus(column_);
}

void FindBar::findNext() { find(column::FindDirection::Forward); }

void FindBar::findPrevious() { find(column::FindDirection::Backward); }

void FindBar::columnChanged(HWND column) {
    if (column == column_) forgetMatch();
}

std::wstring FindBar::countText() const { return TextOf(count_); }

bool FindBar::counting() const { return counting_; }

// Null before the first openFor() and once the column's window is gone; callers check for it.
ColumnControl* FindBar::column() const {
    return IsWindow(column_) ? ColumnControl::Of(column_) : nullptr;
}

void FindBar::find(column::FindDirection direction) {
    ColumnControl* shown = column();
    if (shown == nullptr) return;
    const bool matchCase = SendMessageW(matchCase_, BM_GETCHECK, 0, 0) == BST_CHECKED;
    const std::optional<column::FoundText> found =
        session_.find(shown->editor().text(), Narrow(TextOf(field_)), matchCase,
                      shown->editor().selectionStart(), shown->editor().selectionEnd(), direction);
    // The field shows whether anything was found.
    InvalidateRect(field_, nullptr, TRUE);
    // Without a match the column's selection stays as it was.
    if (found) shown->selectFound(found->start, found->end);
    countSome();
}

// Counts one slice and shows the session's count so far. Setting the timer again under the same id
// replaces the running one, so timers never pile up. WM_TIMER comes only when no other message
// waits, which lets typing go ahead of the count.
void FindBar::countSome() {
    ColumnControl* shown = column();
    if (shown == nullptr) return forgetMatch();
    counting_ = session_.countFor(shown->editor().text(), form::kFindCountSlice);
    if (counting_) {
        SetTimer(window_, kCountTimer, USER_TIMER_MINIMUM, nullptr);
    } else {
        KillTimer(window_, kCountTimer);
    }
    SetWindowTextW(count_, Wide(session_.countText(shown->editor().text())).c_str());
}

void FindBar::forgetMatch() {
    KillTimer(window_, kCountTimer);
    counting_ = false;
    session_.forget();
    SetWindowTextW(count_, L"");
    // Repaints the field, which may still have the colour of a failed search.
    InvalidateRect(field_, nullptr, TRUE);
}

// True when the key was used up. Ctrl and Alt are passed on as one flag, so the key rules cannot
// tell them apart.
bool FindBar::pressKeyInField(UINT key) {
    return form::PressFindBarKey(*this, KeyOf(key), Held(VK_SHIFT),
                                 Held(VK_CONTROL) || Held(VK_MENU));
}

LRESULT CALLBACK FindBar::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR bar) {
    auto* self = reinterpret_cast<FindBar*>(bar);
    switch (message) {
        case WM_GETDLGCODE: {
            // Return and Esc are the field's own, not the window's 生成 and cancel.
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            // The control's own answer is kept and only added to, so its other dialog keys work as
            // before.
            LRESULT code = DefSubclassProc(field, message, wParam, lParam);
            if (pending != nullptr && pending->message == WM_KEYDOWN &&
                (pending->wParam == VK_RETURN || pending->wParam == VK_ESCAPE)) {
                // Makes the dialog manager deliver this key to the field instead of acting on it.
                // lParam is null when the question is about no particular message, hence the check
                // above.
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_KEYDOWN:
            if (self->pressKeyInField(static_cast<UINT>(wParam))) return 0;
            break;
        // These arrive even when WM_KEYDOWN was handled, as they are posted when the key is
        // translated; Ctrl+Return gives the line feed.
        case WM_CHAR:
            // The characters of the keys handled above, which a field would beep at.
            if (wParam == L'\r' || wParam == L'\n' || wParam == 0x1B) return 0;
            break;
        // The message still goes on to the control. The field is destroyed before the bar's own
        // WM_NCDESTROY, so the pointer held here stays valid until then.
        case WM_NCDESTROY:
            RemoveWindowSubclass(field, FieldProcedure, kFieldSubclass);
            break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT FindBar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createControls();
            return 0;
        case WM_SIZE:
            layout();
            return 0;
        case WM_COMMAND: {
            const WORD code = HIWORD(wParam);
            switch (LOWORD(wParam)) {
                case kField:
                    // Searches from the selection's start instead of going on past it, since the
                    // text has changed and the user has not asked for the next match.
                    if (code == EN_CHANGE) find(column::FindDirection::FromSelectionStart);
                    return 0;
                case kMatchCase:
                    if (code == BN_CLICKED) find(column::FindDirection::FromSelectionStart);
                    return 0;
                case kPrevious:
                    if (code == BN_CLICKED) findPrevious();
                    return 0;
                case kNext:
                    if (code == BN_CLICKED) findNext();
                    return 0;
                case kClose:
                    if (code == BN_CLICKED) closeBar();
                    return 0;
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == kCountTimer) countSome();
            return 0;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // The close button's window text is its name for screen readers, so the cross is put
            // in here.
            const std::wstring caption = item.hwndItem == close_ ? L"×" : TextOf(item.hwndItem);
            DrawSkinnedButton(item, caption.c_str(), (item.itemState & ODS_SELECTED) != 0);
            return TRUE;
        }
        case WM_CTLCOLOREDIT:
            // The colours set here are for the text and the cells behind it; the brush returned
            // fills the rest of the field.
            if (reinterpret_cast<HWND>(lParam) == field_ && session_.notFound()) {
                SetTextColor(reinterpret_cast<HDC>(wParam), skin::kText);
                SetBkColor(reinterpret_cast<HDC>(wParam), kNotFoundBackground);
                return reinterpret_cast<LRESULT>(NotFoundBrush());
            }
            // Otherwise the parent chooses the colours, so the bar's controls look like the
            // window's own.
            return SendMessageW(GetParent(window_), message, wParam, lParam);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return SendMessageW(GetParent(window_), message, wParam, lParam);
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK FindBar::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Must come before the lookup below, which finds the bar by the pointer stored here. The
    // message then goes on to DefWindowProcW, whose answer lets the creation continue.
    if (message == WM_NCCREATE) KeepCreateParam<FindBar>(window, lParam)->window_ = window;
    auto* bar = reinterpret_cast<FindBar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bar == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        KillTimer(window, kCountTimer);
        // Cleared before the delete, so that a later message finds no bar and takes the default
        // path above. After the delete only locals may be used.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete bar;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return bar->handle(message, wParam, lParam);
}

}  // namespace kobrana::win32
