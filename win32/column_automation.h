#pragma once

#include <atomic>

#include "column/column_text.h"
#include "win32/automation_interfaces.h"

namespace kobrana::win32 {

class ColumnControl;

/// A column as UI Automation sees it: an edit control named by the column's heading, with the
/// Value pattern (the text, writable as WM_SETTEXT writes it) and the Text pattern over the
/// column model's positions. UIA calls it on the column's thread (it asks for COM's threading);
/// a call on any other thread is refused, and once the column has gone every call answers
/// UIA_E_ELEMENTNOTAVAILABLE.
class ColumnAutomation final : public IRawElementProviderSimple,
                               public IValueProvider,
                               public ITextProvider {
  public:
    ColumnAutomation(HWND window, ColumnControl& column);
    ColumnAutomation(const ColumnAutomation&) = delete;
    ColumnAutomation& operator=(const ColumnAutomation&) = delete;

    /// The column, when a call may use it: S_OK, or why not.
    HRESULT reach(ColumnControl*& column) const;
    /// The column has gone; called on its thread.
    void disconnect() { column_ = nullptr; }
    HWND window() const { return window_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    // IRawElementProviderSimple
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** provider) override;

    // IValueProvider
    HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) override;
    HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL* readOnly) override;

    // ITextProvider
    HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override;
    HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child,
                                             ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE
    get_SupportedTextSelection(SupportedTextSelection* selection) override;

  private:
    ~ColumnAutomation() = default;
    /// `ranges` as the one range from `start` to `end`.
    HRESULT answerOneRange(column::TextPosition start, column::TextPosition end,
                           SAFEARRAY** ranges);

    HWND window_;
    DWORD thread_;
    ColumnControl* column_;
    std::atomic<ULONG> references_{1};
};

/// Holds a column's one element for UI Automation: made when a client first asks, so that a
/// program nobody reads with a tool never loads UIAutomationCore.dll, and disconnected, with the
/// ranges made from it, when the column goes.
class ColumnAutomationHost {
  public:
    ColumnAutomationHost(HWND window, ColumnControl& column) : window_(window), column_(column) {}
    ColumnAutomationHost(const ColumnAutomationHost&) = delete;
    ColumnAutomationHost& operator=(const ColumnAutomationHost&) = delete;
    ~ColumnAutomationHost() { disconnect(); }

    /// WM_GETOBJECT for UiaRootObjectId.
    LRESULT answer(WPARAM wParam, LPARAM lParam);
    /// The element, made if need be, with a reference for the caller to release.
    IRawElementProviderSimple* element();
    /// Tells listening clients, if any, what changed.
    void textChanged() const;
    void selectionChanged() const;
    /// The column goes: clients are told to let go, and what they keep answers that it has gone.
    void disconnect();

  private:
    HWND window_;
    ColumnControl& column_;
    ColumnAutomation* element_ = nullptr;
};

}  // namespace kobrana::win32
