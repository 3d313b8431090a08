/*
 * Presents a column to UI Automation and controls how long that presentation may touch it. The
 * host creates one element on first demand, answers WM_GETOBJECT with it and raises change events
 * through it. Calls that need the column pass through reach(), which checks the thread and then
 * whether the column is still there. Clients may keep the element after the column has gone, so
 * disconnect() clears its column pointer before the host drops its reference.
 */
#include "win32/column_automation.h"

#include <limits>

#include "win32/automation_core.h"
#include "win32/column_control.h"
#include "win32/column_text_range.h"

namespace kobrana::win32 {
namespace {

using column::TextPosition;

// A failed allocation is told apart from empty text: an empty string still gives a non-null BSTR.
HRESULT AnswerText(const std::wstring& text, BSTR* answer) {
    if (answer == nullptr) return E_POINTER;
    *answer = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *answer != nullptr ? S_OK : E_OUTOFMEMORY;
}

void AnswerBool(bool truth, VARIANT* value) {
    // VARIANT_TRUE is -1, not 1, so a C++ bool must not be stored directly.
    value->vt = VT_BOOL;
    value->boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
}

}  // namespace

// The thread is taken from the window, not from the caller, so later checks hold wherever the
// element was made.
ColumnAutomation::ColumnAutomation(HWND window, ColumnControl& column)
    : window_(window), thread_(GetWindowThreadProcessId(window, nullptr)), column_(&column) {}

HRESULT ColumnAutomation::reach(ColumnControl*& column) const {
    column = nullptr;
    // The column lives on its window's thread alone; UIA brings calls there, but a client that
    // holds the object directly might not.
    if (GetCurrentThreadId() != thread_) return RPC_E_WRONG_THREAD;
    // Read only after the thread check. disconnect() runs on the same thread, so the pointer
    // cannot change between this test and the end of the caller's work, and no lock is needed.
    if (column_ == nullptr) return automation::kElementNotAvailable;
    column = column_;
    return S_OK;
}

HRESULT ColumnAutomation::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    // The class inherits IUnknown three times. COM identifies an object by its IUnknown pointer,
    // so that request must give the same base each time, here the one under
    // IRawElementProviderSimple.
    if (id == __uuidof(IUnknown) || id == __uuidof(IRawElementProviderSimple)) {
        *object = static_cast<IRawElementProviderSimple*>(this);
    } else if (id == __uuidof(IValueProvider)) {
        *object = static_cast<IValueProvider*>(this);
    } else if (id == __uuidof(ITextProvider)) {
        *object = static_cast<ITextProvider*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ColumnAutomation::Release() {
    // The result is kept in a local because the object may be gone once the count has dropped.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT ColumnAutomation::get_ProviderOptions(ProviderOptions* options) {
    if (options == nullptr) return E_POINTER;
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
}

HRESULT ColumnAutomation::GetPatternProvider(PATTERNID pattern, IUnknown** provider) {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    if (pattern == UIA_ValuePatternId) {
        *provider = static_cast<IValueProvider*>(this);
    } else if (pattern == UIA_TextPatternId) {
        *provider = static_cast<ITextProvider*>(this);
    } else {
        // An unsupported pattern is no error: success with a null provider tells UIA that the
        // element lacks it.
        return S_OK;
    }
    AddRef();
    return S_OK;
}

HRESULT ColumnAutomation::GetPropertyValue(PROPERTYID property, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    // Done before the column is reached, so a refused call still leaves a valid, empty VARIANT for
    // the caller to clear.
    VariantInit(value);
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    switch (property) {
        case UIA_ControlTypePropertyId:
            value->vt = VT_I4;
            value->lVal = UIA_EditControlTypeId;
            return S_OK;
        case UIA_NamePropertyId:
            value->vt = VT_BSTR;
            return AnswerText(column->heading(), &value->bstrVal);
        case UIA_IsKeyboardFocusablePropertyId:
            AnswerBool(true, value);
            return S_OK;
        case UIA_HasKeyboardFocusPropertyId:
            // Asked of the system at each call. GetFocus sees only the calling thread's focus,
            // which works because reach() has already confirmed this is the window's thread.
            AnswerBool(GetFocus() == window_, value);
            return S_OK;
        default:
            // Empty: UIA takes what the window's own provider says.
            return S_OK;
    }
}

HRESULT ColumnAutomation::get_HostRawElementProvider(IRawElementProviderSimple** provider) {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // Links the element to its window, which is where the properties left empty above come from.
    return automation::HostProviderFromHwnd(window_, provider);
}

HRESULT ColumnAutomation::SetValue(LPCWSTR value) {
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // Since reach() has confirmed the window's thread, the window procedure runs directly and the
    // new text is in place on return. Null is treated as empty text.
    SendMessageW(window_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value != nullptr ? value : L""));
    return S_OK;
}

HRESULT ColumnAutomation::get_Value(BSTR* value) {
    if (value == nullptr) return E_POINTER;
    *value = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    return AnswerText(column->wholeText(), value);
}

HRESULT ColumnAutomation::get_IsReadOnly(BOOL* readOnly) {
    if (readOnly == nullptr) return E_POINTER;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    *readOnly = FALSE;
    return S_OK;
}

// Callers have already set `*ranges` to null and reached the column. On failure the array is
// destroyed and the pointer reset, so the caller never receives a half-filled array.
HRESULT ColumnAutomation::answerOneRange(TextPosition start, TextPosition end, SAFEARRAY** ranges) {
    *ranges = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
    if (*ranges == nullptr) return E_OUTOFMEMORY;
    ITextRangeProvider* range = ColumnTextRange::Make(*this, start, end);
    LONG index = 0;
    // The array takes a reference of its own.
    const HRESULT put = SafeArrayPutElement(*ranges, &index, static_cast<IUnknown*>(range));
    // Drops the reference that came with Make. The array's own reference keeps the range alive,
    // or, if storing it failed, the range ends here.
    range->Release();
    if (FAILED(put)) {
        SafeArrayDestroy(*ranges);
        *ranges = nullptr;
    }
    return put;
}

HRESULT ColumnAutomation::GetSelection(SAFEARRAY** ranges) {
    if (ranges == nullptr) return E_POINTER;
    *ranges = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // No selection is the caret, as an empty range.
    return answerOneRange(column->editor().selectionStart(), column->editor().selectionEnd(),
                          ranges);
}

HRESULT ColumnAutomation::GetVisibleRanges(SAFEARRAY** ranges) {
    if (ranges == nullptr) return E_POINTER;
    *ranges = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    const auto [first, pastLast] = column->linesInView();
    const column::ColumnEditor& editor = column->editor();
    return answerOneRange(
        editor.clamped({first, 0}),
        editor.clamped({pastLast - 1, std::numeric_limits<column::TextIndex>::max()}), ranges);
}

HRESULT ColumnAutomation::RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider** range) {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // The column has no children.
    return E_INVALIDARG;
}

HRESULT ColumnAutomation::RangeFromPoint(UiaPoint point, ITextRangeProvider** range) {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // UIA gives screen coordinates as doubles. The cast drops the fraction, so 10.9 becomes 10,
    // and the point is then made relative to the client area, as positionAtPoint expects.
    POINT inside{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
    ScreenToClient(window_, &inside);
    // Both ends are the same position, so the client gets an empty range marking a place in the
    // text.
    const TextPosition at = column->positionAtPoint(inside);
    *range = ColumnTextRange::Make(*this, at, at);
    return S_OK;
}

HRESULT ColumnAutomation::get_DocumentRange(ITextRangeProvider** range) {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    *range = ColumnTextRange::Make(*this, {}, column->editor().text().end());
    return S_OK;
}

HRESULT ColumnAutomation::get_SupportedTextSelection(SupportedTextSelection* selection) {
    if (selection == nullptr) return E_POINTER;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    *selection = SupportedTextSelection_Single;
    return S_OK;
}

LRESULT ColumnAutomationHost::answer(WPARAM wParam, LPARAM lParam) {
    IRawElementProviderSimple* provider = element();
    const LRESULT answer = automation::ReturnRawElementProvider(window_, wParam, lParam, provider);
    // Returns the reference element() added. The host's own reference keeps the element alive for
    // the next request.
    provider->Release();
    return answer;
}

IRawElementProviderSimple* ColumnAutomationHost::element() {
    // A new element starts with one reference, which the host keeps until disconnect(). The AddRef
    // below is the caller's, so the first call leaves the count at two.
    if (element_ == nullptr) element_ = new ColumnAutomation(window_, column_);
    element_->AddRef();
    return element_;
}

void ColumnAutomationHost::textChanged() const {
    // Without an element no client has asked about this column, so there is nobody to tell and the
    // library is not touched.
    if (element_ != nullptr) automation::RaiseEvent(element_, UIA_Text_TextChangedEventId);
}

void ColumnAutomationHost::selectionChanged() const {
    if (element_ != nullptr) {
        automation::RaiseEvent(element_, UIA_Text_TextSelectionChangedEventId);
    }
}

void ColumnAutomationHost::disconnect() {
    // Makes a second call harmless, which matters because the destructor calls this as well.
    if (element_ == nullptr) return;
    // The order matters. UIA is told first, while the element still exists; then the element loses
    // its column, so references clients keep are refused by reach(). Releasing comes last, as it
    // may delete the element.
    automation::ReleaseProvidersOf(window_);
    element_->disconnect();
    element_->Release();
    element_ = nullptr;
}

}  // namespace kobrana::win32
