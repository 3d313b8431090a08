/*
 * Lays out the binary contract between a text provider and UI Automation: the enumerations and
 * point passed across it, the three COM interfaces, and the numeric identifiers. A text provider
 * hands out range objects, and a client then reads or moves the text through those ranges, while
 * the value interface deals with the text as one string. The whole block of types hangs on the
 * text range guard alone, which also sets the guards of the other two interfaces. Values, method
 * order and interface ids must match the system's, as the other side is already compiled against
 * them.
 */
#pragma once

// UI Automation's provider interfaces. The Windows SDK declares them all; mingw-w64 10 stops at
// IRawElementProviderFragmentRoot, so what it lacks is declared here as the SDK does, with the
// SDK's own guards, so that a compiler with the full headers uses those. UIAutomation.h itself
// is left out: mingw-w64 10's UIAutomationCoreApi.h names a parameter `new`, which C++ refuses.
// clang-format off
#include <windows.h>
#include <ole2.h>
#include <uiautomationcore.h>
#include <uiautomationclient.h>
// clang-format on

#ifndef __ITextRangeProvider_INTERFACE_DEFINED__
#define __ITextRangeProvider_INTERFACE_DEFINED__
#define __ITextProvider_INTERFACE_DEFINED__
#define __IValueProvider_INTERFACE_DEFINED__

// The numbers cross the COM boundary, so they are fixed. They run from the smallest unit to the
// largest, which lets a provider that lacks one unit fall back to the next larger one.
enum TextUnit {
    TextUnit_Character = 0,
    TextUnit_Format = 1,
    TextUnit_Word = 2,
    TextUnit_Line = 3,
    TextUnit_Paragraph = 4,
    TextUnit_Page = 5,
    TextUnit_Document = 6
};
// Names one end of a range. Comparing or moving by range takes two of these, one for each range,
// so a start can be measured against another range's end.
enum TextPatternRangeEndpoint {
    TextPatternRangeEndpoint_Start = 0,
    TextPatternRangeEndpoint_End = 1
};
// What get_SupportedTextSelection answers. ColumnAutomation answers Single, in keeping with
// GetSelection there, which puts exactly one range in its array.
enum SupportedTextSelection {
    SupportedTextSelection_None = 0,
    SupportedTextSelection_Single = 1,
    SupportedTextSelection_Multiple = 2
};
// A point in screen coordinates, passed by value to RangeFromPoint. A window's provider has to
// convert it to client coordinates before looking up text.
struct UiaPoint {
    double x;
    double y;
};

// Callers reach these methods by their slot in the virtual table, so adding, removing or
// reordering one would send calls to the wrong function without a compile error. Results come back
// through pRetVal and the HRESULT says only whether the call worked. Returned ranges, strings and
// arrays belong to the caller.
MIDL_INTERFACE("5347ad7b-c355-46f8-aff5-909033582f63")
ITextRangeProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider * range, BOOL * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(
        TextPatternRangeEndpoint endpoint, ITextRangeProvider * targetRange,
        TextPatternRangeEndpoint targetEndpoint, int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAttribute(
        TEXTATTRIBUTEID attributeId, VARIANT val, BOOL backward, ITextRangeProvider * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                               ITextRangeProvider * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attributeId,
                                                        VARIANT * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(
        TextPatternRangeEndpoint endpoint, TextUnit unit, int count, int* pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(
        TextPatternRangeEndpoint endpoint, ITextRangeProvider * targetRange,
        TextPatternRangeEndpoint targetEndpoint) = 0;
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY * *pRetVal) = 0;
};

// Slot order matters here as it does for the ranges. The two methods that can answer several
// ranges return a SAFEARRAY of IUnknown pointers, and the others return one range with a reference
// for the caller.
MIDL_INTERFACE("3589c92c-63f3-4367-99bb-ada653b77cf2")
ITextProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple * childElement,
                                                     ITextRangeProvider * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point,
                                                     ITextRangeProvider * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider * *pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection *
                                                                 pRetVal) = 0;
};

// The setter takes a plain wide string while the getter returns a BSTR, which the caller frees.
MIDL_INTERFACE("c7935180-6fb3-4201-b174-7df73adbf64a")
IValueProvider : public IUnknown {
  public:
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR val) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR * pRetVal) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL * pRetVal) = 0;
};

#ifdef __CRT_UUID_DECL
// Gives __uuidof its answer where the compiler needs the id spelled out in parts. Each must equal
// the string in the matching MIDL_INTERFACE, or QueryInterface would compare against the wrong id.
__CRT_UUID_DECL(ITextRangeProvider, 0x5347ad7b, 0xc355, 0x46f8, 0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58,
                0x2f, 0x63)
__CRT_UUID_DECL(ITextProvider, 0x3589c92c, 0x63f3, 0x4367, 0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c,
                0xf2)
__CRT_UUID_DECL(IValueProvider, 0xc7935180, 0x6fb3, 0x4201, 0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb,
                0xf6, 0x4a)
#endif
#endif

// The identifiers mingw-w64 10's UIAutomationClient.h lacks, with the SDK's values.
#ifndef UIA_EditControlTypeId
#define UIA_EditControlTypeId (50004)
#endif
#ifndef UIA_Text_TextSelectionChangedEventId
#define UIA_Text_TextSelectionChangedEventId (20014)
#endif
#ifndef UIA_Text_TextChangedEventId
#define UIA_Text_TextChangedEventId (20015)
#endif

namespace kobrana::win32::automation {

// From UIAutomationCoreApi.h, under names of their own, as the SDK's are macros in one header
// and constants in another.
inline constexpr LONG kRootObjectId = -25;
// The literal is too large for a signed 32-bit HRESULT, hence the cast. The top bit makes the
// result negative, so FAILED() is true for it.
inline constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);

}  // namespace kobrana::win32::automation
