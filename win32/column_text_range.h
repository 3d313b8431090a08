#pragma once

#include <atomic>

#include "column/column_text.h"
#include "win32/automation_interfaces.h"

namespace kobrana::win32 {

class ColumnAutomation;
class ColumnControl;

/// A range of a column's text for UI Automation's Text pattern. It holds two positions of the
/// column model, brought into the text at each call, so that it stays sensible over edits; it
/// reads only the lines it needs, so a small range of a long column costs little.
class ColumnTextRange final : public ITextRangeProvider {
  public:
    /// A new range of `element`'s column, with one reference for the caller.
    static ITextRangeProvider* Make(ColumnAutomation& element, column::TextPosition start,
                                    column::TextPosition end);

    ColumnTextRange(const ColumnTextRange&) = delete;
    ColumnTextRange& operator=(const ColumnTextRange&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override;

    // ITextRangeProvider
    HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** range) override;
    HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) override;
    HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                               ITextRangeProvider* target,
                                               TextPatternRangeEndpoint targetEndpoint,
                                               int* order) override;
    HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) override;
    HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL backward,
                                            ITextRangeProvider** found) override;
    HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                       ITextRangeProvider** found) override;
    HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override;
    HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override;
    HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) override;
    HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) override;
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit,
                                                 int count, int* moved) override;
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                                  ITextRangeProvider* target,
                                                  TextPatternRangeEndpoint targetEndpoint) override;
    HRESULT STDMETHODCALLTYPE Select() override;
    HRESULT STDMETHODCALLTYPE AddToSelection() override;
    HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
    HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override;
    HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override;

  private:
    ColumnTextRange(ColumnAutomation& element, column::TextPosition start,
                    column::TextPosition end);
    ~ColumnTextRange();

    /// The column, with this range's ends brought into its text, when a call may use it.
    HRESULT reach(ColumnControl*& column);
    /// `range` when it is a range of the same column, else nullptr; no reference is taken.
    ColumnTextRange* sameColumn(ITextRangeProvider* range) const;
    column::TextPosition& endpoint(TextPatternRangeEndpoint which) {
        return which == TextPatternRangeEndpoint_Start ? start_ : end_;
    }
    /// Sets one end; the other follows when they would cross.
    void setEndpoint(TextPatternRangeEndpoint which, column::TextPosition position);

    ColumnAutomation& element_;
    column::TextPosition start_;
    column::TextPosition end_;
    std::atomic<ULONG> references_{1};
};

}  // namespace kobrana::win32
