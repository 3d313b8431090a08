/*
 * Drives the column's UI Automation provider the way an accessibility client would: the element,
 * its text and value patterns, and the text ranges they give out. The tests fill a real column
 * window, call the COM interfaces mostly on the window's own thread, and compare the answers with
 * the text, the edit messages or positions on the screen. The helpers return owning pointers, so
 * references go back even when an expectation fails. The fixture takes the element once the window
 * exists and lets it go before the window's own teardown. The last two tests cover objects that
 * outlive the window and access through WM_GETOBJECT.
 */
#include "win32/column_automation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/column_window.h"
#include "win32/column_control.h"

namespace kobrana::win32 {
namespace {

// A COM object is let go by giving back a reference, not by delete. unique_ptr calls this for
// non-null pointers only, so no check is needed.
struct ReleaseObject {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using Held = std::unique_ptr<Interface, ReleaseObject>;

// A pattern the element lacks comes back as success with a null provider, and the result is then
// empty. Otherwise `provider` carries one reference and QueryInterface adds another for `found`;
// releasing the first leaves exactly the one the caller owns.
template <typename Interface>
Held<Interface> PatternOf(IRawElementProviderSimple* element, PATTERNID pattern) {
    IUnknown* provider = nullptr;
    EXPECT_EQ(element->GetPatternProvider(pattern, &provider), S_OK);
    if (provider == nullptr) return nullptr;
    Interface* found = nullptr;
    EXPECT_EQ(provider->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&found)),
              S_OK);
    provider->Release();
    return Held<Interface>(found);
}

// Takes over the BSTR and frees it. A null BSTR counts as an empty string, with length 0, but
// wstring must not be given a null pointer, hence the L"".
std::wstring TakeText(BSTR text) {
    std::wstring out(text != nullptr ? text : L"", SysStringLen(text));
    SysFreeString(text);
    return out;
}

// A `maxLength` of -1 asks for the whole text. If the call fails, `text` is still null and the
// result is empty.
std::wstring TextOf(ITextRangeProvider* range, int maxLength = -1) {
    BSTR text = nullptr;
    EXPECT_EQ(range->GetText(maxLength, &text), S_OK);
    return TakeText(text);
}

// The ranges a SAFEARRAY of them holds, each with a reference of its own.
std::vector<Held<ITextRangeProvider>> RangesIn(SAFEARRAY* ranges) {
    std::vector<Held<ITextRangeProvider>> out;
    // An upper bound of -1 means an empty array, and is also what stays if the bound cannot be
    // read; the loop then does not run.
    LONG last = -1;
    SafeArrayGetUBound(ranges, 1, &last);
    for (LONG index = 0; index <= last; ++index) {
        IUnknown* element = nullptr;
        // Reading the element adds a reference and QueryInterface adds a second. The first is
        // released, the second passes to `out`, and destroying the array drops the array's own, so
        // the ranges live on without it.
        SafeArrayGetElement(ranges, &index, &element);
        ITextRangeProvider* range = nullptr;
        element->QueryInterface(__uuidof(ITextRangeProvider), reinterpret_cast<void**>(&range));
        element->Release();
        out.emplace_back(range);
    }
    SafeArrayDestroy(ranges);
    return out;
}

// Frees the array as well as reading it, so it can be called once for each. An upper bound of 7
// gives eight values, two rectangles of left, top, width and height; a bound of -1 gives none.
std::vector<double> DoublesIn(SAFEARRAY* values) {
    LONG last = -1;
    SafeArrayGetUBound(values, 1, &last);
    std::vector<double> out(static_cast<std::size_t>(last + 1));
    for (LONG index = 0; index <= last; ++index) {
        SafeArrayGetElement(values, &index, &out[static_cast<std::size_t>(index)]);
    }
    SafeArrayDestroy(values);
    return out;
}

// The element is taken from the column directly: Wine's UI Automation client cannot yet read a
// provider's patterns through WM_GETOBJECT.
class ColumnAutomationTest : public ColumnWindowTest {
  protected:
    // The base fixture comes first because it makes `column_`. The element arrives with a
    // reference of its own, which reset() takes over without adding another.
    void SetUp() override {
        ColumnWindowTest::SetUp();
        element_.reset(ColumnControl::Of(column_)->automationElement());
    }
    void TearDown() override {
        element_.reset();
        ColumnWindowTest::TearDown();
    }

    Held<ITextProvider> textPattern() const {
        return PatternOf<ITextProvider>(element_.get(), UIA_TextPatternId);
    }
    // The pattern object is a temporary and is released when its statement ends, so the range has
    // to live without it.
    Held<ITextRangeProvider> documentRange() const {
        ITextRangeProvider* range = nullptr;
        EXPECT_EQ(textPattern()->get_DocumentRange(&range), S_OK);
        return Held<ITextRangeProvider>(range);
    }
    // An empty range `characters` on from the start, the line break counting as one.
    Held<ITextRangeProvider> emptyRangeAt(int characters) const {
        // The end is first pulled back to the range's own start, leaving an empty range at 0, and
        // moving an empty range keeps it empty. In "one two\r\nthree" the break is position 7, so
        // 8 characters on is the `t` of `three`.
        Held<ITextRangeProvider> range = documentRange();
        int moved = 0;
        range->MoveEndpointByRange(TextPatternRangeEndpoint_End, range.get(),
                                   TextPatternRangeEndpoint_Start);
        range->Move(TextUnit_Character, characters, &moved);
        EXPECT_EQ(moved, characters);
        return range;
    }
    // A bare caret also counts as a selection, coming back as one empty range, so exactly one
    // range is expected whether or not text is selected.
    Held<ITextRangeProvider> selectionRange() const {
        SAFEARRAY* ranges = nullptr;
        EXPECT_EQ(textPattern()->GetSelection(&ranges), S_OK);
        std::vector<Held<ITextRangeProvider>> all = RangesIn(ranges);
        EXPECT_EQ(all.size(), 1u);
        return std::move(all.front());
    }
    // A result that holds a string or an object has to be cleared by the caller; numbers and
    // booleans leave nothing to free.
    VARIANT property(PROPERTYID id) const {
        VARIANT value;
        EXPECT_EQ(element_->GetPropertyValue(id, &value), S_OK);
        return value;
    }

    Held<IRawElementProviderSimple> element_;
};

TEST_F(ColumnAutomationTest, IsAnEditControlNamedByItsHeadingWithItsTextAsValue) {
    ProviderOptions options{};
    EXPECT_EQ(element_->get_ProviderOptions(&options), S_OK);
    EXPECT_EQ(options, ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    EXPECT_EQ(property(UIA_ControlTypePropertyId).lVal, UIA_EditControlTypeId);
    VARIANT name = property(UIA_NamePropertyId);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(name.bstrVal), L"文件路径");
    VariantClear(&name);
    EXPECT_EQ(property(UIA_IsKeyboardFocusablePropertyId).boolVal, VARIANT_TRUE);
    EXPECT_EQ(property(UIA_HasKeyboardFocusPropertyId).boolVal, VARIANT_FALSE);
    // The same property is read before and after the focus moves, so it has to follow the window
    // and cannot be a value stored when the element was made.
    SetFocus(column_);
    EXPECT_EQ(property(UIA_HasKeyboardFocusPropertyId).boolVal, VARIANT_TRUE);
    EXPECT_EQ(property(UIA_HelpTextPropertyId).vt, VT_EMPTY);

    setText(L"甲\r\n乙");
    Held<IValueProvider> value = PatternOf<IValueProvider>(element_.get(), UIA_ValuePatternId);
    ASSERT_NE(value, nullptr);
    BSTR shown = nullptr;
    EXPECT_EQ(value->get_Value(&shown), S_OK);
    EXPECT_EQ(TakeText(shown), L"甲\r\n乙");
    BOOL readOnly = TRUE;
    EXPECT_EQ(value->get_IsReadOnly(&readOnly), S_OK);
    EXPECT_FALSE(readOnly);
    // SetValue replaces the whole text, two lines by three. The count from EM_GETLINECOUNT shows
    // that the control itself took the new lines.
    EXPECT_EQ(value->SetValue(L"丙\r\n丁\r\n戊"), S_OK);
    EXPECT_EQ(text(), L"丙\r\n丁\r\n戊");
    EXPECT_EQ(SendMessageW(column_, EM_GETLINECOUNT, 0, 0), 3);

    SupportedTextSelection supported{};
    EXPECT_EQ(textPattern()->get_SupportedTextSelection(&supported), S_OK);
    EXPECT_EQ(supported, SupportedTextSelection_Single);
    // A pattern that is not supported is no error: the call succeeds and gives null.
    IUnknown* none = nullptr;
    EXPECT_EQ(element_->GetPatternProvider(UIA_InvokePatternId, &none), S_OK);
    EXPECT_EQ(none, nullptr);
    // The text has no attributes (fonts, colours) of its own.
    VARIANT attribute;
    EXPECT_EQ(documentRange()->GetAttributeValue(40001, &attribute), S_OK);
    ASSERT_EQ(attribute.vt, VT_UNKNOWN);
    EXPECT_NE(attribute.punkVal, nullptr);
    VariantClear(&attribute);
}

TEST_F(ColumnAutomationTest, UnitsEncloseByTheModelsWordsAndTheColumnsLines) {
    setText(L"one two\r\nthree/four\r\nfive");
    EXPECT_EQ(TextOf(documentRange().get()), L"one two\r\nthree/four\r\nfive");
    // Positions count a line break as one. "one two" takes 0 to 6 with its break at 7,
    // "three/four" takes 8 to 17 with its break at 18, "five" takes 19 to 22, and the text ends at
    // 23.
    const struct {
        int at;
        TextUnit unit;
        const wchar_t* enclosing;
    } rows[] = {
        {0, TextUnit_Character, L"o"},
        {0, TextUnit_Word, L"one "},
        {2, TextUnit_Word, L"one "},
        {5, TextUnit_Word, L"two"},
        {7, TextUnit_Word, L"\r\n"},  // the line break is a word of its own
        {9, TextUnit_Word, L"three"},
        {13, TextUnit_Word, L"/"},  // each part of a path is a word, and its separators
        {14, TextUnit_Word, L"four"},
        {9, TextUnit_Format, L"three"},
        {3, TextUnit_Line, L"one two\r\n"},
        {7, TextUnit_Line, L"one two\r\n"},
        {12, TextUnit_Line, L"three/four\r\n"},
        {12, TextUnit_Paragraph, L"three/four\r\n"},
        {22, TextUnit_Line, L"five"},
        {23, TextUnit_Line, L"five"},  // the text's end: its last line
        {23, TextUnit_Character, L"e"},
        {12, TextUnit_Page, L"one two\r\nthree/four\r\nfive"},
        {12, TextUnit_Document, L"one two\r\nthree/four\r\nfive"},
    };
    for (const auto& row : rows) {
        Held<ITextRangeProvider> range = emptyRangeAt(row.at);
        // A unit the column does not have widens to the next larger one: Format gives the word and
        // Page the whole document. At the end of the text nothing follows, so the unit before it
        // is taken: position 23 gives `e`.
        EXPECT_EQ(range->ExpandToEnclosingUnit(row.unit), S_OK);
        EXPECT_EQ(TextOf(range.get()), row.enclosing) << "at " << row.at << " unit " << row.unit;
    }
}

TEST_F(ColumnAutomationTest, MovesByUnitsAndStopsAtTheEnds) {
    setText(L"one two\r\nthree/four\r\nfive");
    // `moved` is the distance really covered, which the ends of the text can cut short. From the
    // first of three lines, 9 lines forward gives 2 and 1 line back gives 0. The line break is a
    // step among words: three words on from `one ` pass `two` and the break to reach `three`.
    const struct {
        TextUnit unit;
        int count;
        int moved;
        const wchar_t* after;
    } rows[] = {
        {TextUnit_Line, 1, 1, L"three/four\r\n"},
        {TextUnit_Line, 2, 2, L"five"},
        {TextUnit_Line, 9, 2, L"five"},
        {TextUnit_Line, -1, 0, L"one two\r\n"},
        {TextUnit_Word, 1, 1, L"two"},
        {TextUnit_Word, 3, 3, L"three"},
        {TextUnit_Word, 4, 4, L"/"},
        {TextUnit_Paragraph, 1, 1, L"three/four\r\n"},
        {TextUnit_Character, 8, 8, L"t"},
        {TextUnit_Document, 1, 0, L"one two\r\nthree/four\r\nfive"},
    };
    for (const auto& row : rows) {
        // Expanded before it moves, the range holds a whole unit and encloses a whole one again
        // afterwards. Left empty, it would stay empty and have no text to compare.
        Held<ITextRangeProvider> range = emptyRangeAt(0);
        range->ExpandToEnclosingUnit(row.unit);
        int moved = 0;
        EXPECT_EQ(range->Move(row.unit, row.count, &moved), S_OK);
        EXPECT_EQ(moved, row.moved) << row.unit << " by " << row.count;
        EXPECT_EQ(TextOf(range.get()), row.after) << row.unit << " by " << row.count;
    }

    // Endpoints move on their own, and one that passes the other takes it along.
    Held<ITextRangeProvider> range = emptyRangeAt(0);
    int moved = 0;
    // From 0, the first word `one ` ends at 4 and the second at 7, before the break.
    EXPECT_EQ(range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Word, 2, &moved),
              S_OK);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(TextOf(range.get()), L"one two");
    // The start goes from 0 to the second line at 8, beyond the end at 7. The end is taken along
    // to 8, so the range is empty.
    range->MoveEndpointByUnit(TextPatternRangeEndpoint_Start, TextUnit_Line, 1, &moved);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(TextOf(range.get()), L"");
    int order = 0;
    Held<ITextRangeProvider> start = emptyRangeAt(0);
    EXPECT_EQ(range->CompareEndpoints(TextPatternRangeEndpoint_Start, start.get(),
                                      TextPatternRangeEndpoint_Start, &order),
              S_OK);
    EXPECT_GT(order, 0);
    // The start returns to 0 while the end stays at 8. The break in the text shows that the end
    // really was carried past it.
    range->MoveEndpointByRange(TextPatternRangeEndpoint_Start, start.get(),
                               TextPatternRangeEndpoint_Start);
    EXPECT_EQ(TextOf(range.get()), L"one two\r\n");
    ITextRangeProvider* copy = nullptr;
    EXPECT_EQ(range->Clone(&copy), S_OK);
    BOOL same = FALSE;
    // Ranges are compared by their endpoints, so a clone equals its source although it is another
    // object; an empty range with the same start does not.
    EXPECT_EQ(range->Compare(copy, &same), S_OK);
    EXPECT_TRUE(same);
    copy->Release();
    EXPECT_EQ(range->Compare(start.get(), &same), S_OK);
    EXPECT_FALSE(same);
}

TEST_F(ColumnAutomationTest, AFewCharactersOfAMillionLinesAreReadFromTheirOwnLines) {
    ColumnControl::Of(column_)->appendLines(std::make_shared<NumberedLines>(1'000'000));
    Held<ITextRangeProvider> range = documentRange();
    EXPECT_EQ(TextOf(range.get(), 0), L"");
    // The limit of GetText counts the break as two characters, unlike positions, so three
    // characters stop between \r and \n.
    EXPECT_EQ(TextOf(range.get(), 3), L"行0\r");
    // Each of these lines takes four characters with its break, so 12 make three whole lines.
    EXPECT_EQ(TextOf(range.get(), 12), L"行0\r\n行1\r\n行2\r\n");
    // Expanding goes by the start of the range: the whole document shrinks to its first line, and
    // the move counts from there.
    range->ExpandToEnclosingUnit(TextUnit_Line);
    int moved = 0;
    EXPECT_EQ(range->Move(TextUnit_Line, 500'000, &moved), S_OK);
    EXPECT_EQ(moved, 500'000);
    EXPECT_EQ(TextOf(range.get()), L"行500000\r\n");
    BSTR text = nullptr;
    // Of the negative limits, -1 has a meaning of its own; -2 is refused.
    EXPECT_EQ(range->GetText(-2, &text), E_INVALIDARG);
}

TEST_F(ColumnAutomationTest, SelectionGoesBothWaysWithTheEditMessages) {
    setText(L"ab\r\ncd\r\nef");
    Held<ITextRangeProvider> range = emptyRangeAt(4);
    int moved = 0;
    // Position 4 is the `d`. Three characters on, with the break as one of them, the end is at 7,
    // just after the `e`.
    range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, 3, &moved);
    EXPECT_EQ(TextOf(range.get()), L"d\r\ne");
    EXPECT_EQ(range->Select(), S_OK);
    // EM_GETSEL counts each line break as two.
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{5, 9}));

    SendMessageW(column_, EM_SETSEL, 1, 5);
    EXPECT_EQ(TextOf(selectionRange().get()), L"b\r\nc");
    // Offset 3 lies between the \r and \n of the first break. The caret there still belongs to the
    // first line, as the expansion below shows.
    SendMessageW(column_, EM_SETSEL, 3, 3);
    Held<ITextRangeProvider> caret = selectionRange();
    EXPECT_EQ(TextOf(caret.get()), L"");
    caret->ExpandToEnclosingUnit(TextUnit_Line);
    EXPECT_EQ(TextOf(caret.get()), L"ab\r\n");
    // The column supports a single selection, so adding another to it is answered with an error.
    EXPECT_EQ(range->AddToSelection(), static_cast<HRESULT>(0x80131509));
}

TEST_F(ColumnAutomationTest, FindsTextWithinTheRangeEitherWay) {
    setText(L"Alpha beta\r\nalpha gamma\r\nALPHA");
    Held<ITextRangeProvider> document = documentRange();
    // The direction tells where several places match. Ignoring case, `alpha` is on all three
    // lines, so a forward search gives `Alpha` and a backward one `ALPHA`; by exact case only the
    // second line has it.
    const struct {
        const wchar_t* needle;
        BOOL backward;
        BOOL ignoreCase;
        const wchar_t* found;  // nullptr: nothing
    } rows[] = {
        {L"alpha", FALSE, FALSE, L"alpha"}, {L"alpha", FALSE, TRUE, L"Alpha"},
        {L"alpha", TRUE, TRUE, L"ALPHA"},   {L"ALPHA", TRUE, FALSE, L"ALPHA"},
        {L"delta", FALSE, TRUE, nullptr},   {L"gamma", TRUE, FALSE, L"gamma"},
    };
    for (const auto& row : rows) {
        BSTR needle = SysAllocString(row.needle);
        ITextRangeProvider* found = nullptr;
        EXPECT_EQ(document->FindText(needle, row.backward, row.ignoreCase, &found), S_OK);
        SysFreeString(needle);
        // A search without a match still succeeds; the null range is what tells.
        if (row.found == nullptr) {
            EXPECT_EQ(found, nullptr) << row.needle;
            continue;
        }
        ASSERT_NE(found, nullptr) << row.needle;
        EXPECT_EQ(TextOf(found), row.found) << row.needle;
        found->Release();
    }
    // Only what lies wholly inside the range is found: the second line alone here.
    Held<ITextRangeProvider> second = emptyRangeAt(12);
    // Position 12 is inside the second line, which starts at 11, and the expansion takes the range
    // back to there.
    second->ExpandToEnclosingUnit(TextUnit_Line);
    BSTR needle = SysAllocString(L"alpha");
    ITextRangeProvider* found = nullptr;
    EXPECT_EQ(second->FindText(needle, TRUE, TRUE, &found), S_OK);
    ASSERT_NE(found, nullptr);
    // Starts at 1 so that a call which wrote nothing would fail the check. A backward search that
    // ignored the range's end would have found the third line's `ALPHA` instead.
    int order = 1;
    found->CompareEndpoints(TextPatternRangeEndpoint_Start, second.get(),
                            TextPatternRangeEndpoint_Start, &order);
    EXPECT_EQ(order, 0);
    found->Release();
    // From position 1 to 6 the range holds "lpha ", the word without its first letter, which is no
    // match even though the word starts just outside.
    Held<ITextRangeProvider> partOfFirst = emptyRangeAt(1);
    int moved = 0;
    partOfFirst->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Character, 5, &moved);
    EXPECT_EQ(partOfFirst->FindText(needle, FALSE, TRUE, &found), S_OK);
    // `found` still held the pointer released above, so null here also shows that the call clears
    // it when nothing matches.
    EXPECT_EQ(found, nullptr);
    SysFreeString(needle);
}

TEST_F(ColumnAutomationTest, RangesStayWithinTheTextOverEdits) {
    setText(L"first line\r\nsecond line\r\nthird line");
    // The third line starts at 23 and ends at 33, so 30 is inside it. Both endpoints lie beyond
    // the five characters that replace the text.
    Held<ITextRangeProvider> last = emptyRangeAt(30);
    last->ExpandToEnclosingUnit(TextUnit_Line);
    EXPECT_EQ(TextOf(last.get()), L"third line");
    setText(L"short");
    // The old endpoints are brought back to the end of the new text and the range is empty. It can
    // still be used: expanding it there gives the word before the end, and that can be selected.
    EXPECT_EQ(TextOf(last.get()), L"");
    last->ExpandToEnclosingUnit(TextUnit_Word);
    EXPECT_EQ(TextOf(last.get()), L"short");
    EXPECT_EQ(last->Select(), S_OK);
    EXPECT_EQ(selection(), (std::pair<DWORD, DWORD>{0, 5}));
}

TEST_F(ColumnAutomationTest, RectanglesCoverTheLinesInViewAndPointsGiveTheirPlace) {
    ColumnControl::Of(column_)->appendLines(std::make_shared<NumberedLines>(1'000));
    Held<ITextRangeProvider> range = emptyRangeAt(0);
    int moved = 0;
    range->MoveEndpointByUnit(TextPatternRangeEndpoint_End, TextUnit_Line, 2, &moved);
    SAFEARRAY* rectangles = nullptr;
    EXPECT_EQ(range->GetBoundingRectangles(&rectangles), S_OK);
    const std::vector<double> values = DoublesIn(rectangles);
    // Two lines; the range ends at the start of the third, which has no rectangle.
    ASSERT_EQ(values.size(), 8u);
    POINT origin{};
    ClientToScreen(column_, &origin);
    EXPECT_GE(values[0], origin.x);
    // Rectangles are in screen coordinates, so the first line's top is compared with the client
    // area's corner as ClientToScreen gives it.
    EXPECT_EQ(values[1], origin.y);
    EXPECT_GT(values[2], 0);
    const double lineHeight = values[3];
    EXPECT_GT(lineHeight, 0);
    // The values run left, top, width, height, so index 5 is the second line's top, one line
    // height below the first.
    EXPECT_EQ(values[5], origin.y + lineHeight);

    Held<ITextRangeProvider> empty = emptyRangeAt(1);
    EXPECT_EQ(empty->GetBoundingRectangles(&rectangles), S_OK);
    EXPECT_TRUE(DoublesIn(rectangles).empty());

    // A line out of view has no rectangle until it is scrolled into view.
    range->Move(TextUnit_Line, 500, &moved);
    EXPECT_EQ(range->GetBoundingRectangles(&rectangles), S_OK);
    EXPECT_TRUE(DoublesIn(rectangles).empty());
    EXPECT_EQ(range->ScrollIntoView(TRUE), S_OK);
    EXPECT_EQ(range->GetBoundingRectangles(&rectangles), S_OK);
    const std::vector<double> scrolled = DoublesIn(rectangles);
    // One rectangle, not two: Move made the range of two lines into the single line it arrived at.
    ASSERT_EQ(scrolled.size(), 4u);
    // TRUE asks for the line to be aligned with the top of the view, so its rectangle starts
    // exactly there.
    EXPECT_EQ(scrolled[1], origin.y);

    SAFEARRAY* visible = nullptr;
    EXPECT_EQ(textPattern()->GetVisibleRanges(&visible), S_OK);
    std::vector<Held<ITextRangeProvider>> inView = RangesIn(visible);
    ASSERT_EQ(inView.size(), 1u);
    EXPECT_EQ(TextOf(inView.front().get(), 10), L"行500\r\n行501");

    // The middle of the second row in view is in line 501.
    ITextRangeProvider* atPoint = nullptr;
    EXPECT_EQ(textPattern()->RangeFromPoint(
                  {static_cast<double>(origin.x) + 4, origin.y + lineHeight * 1.5}, &atPoint),
              S_OK);
    ASSERT_NE(atPoint, nullptr);
    atPoint->ExpandToEnclosingUnit(TextUnit_Line);
    EXPECT_EQ(TextOf(atPoint), L"行501\r\n");
    atPoint->Release();
}

TEST_F(ColumnAutomationTest, AWrappedLineHasARectangleForEachRowItTakes) {
    setText(L"one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
    // The number of rows depends on the window's width and font, so it is taken from the control.
    // The assertion after it makes sure that the text wraps at all, without which the loop would
    // check nothing.
    const int rows = ColumnControl::Of(column_)->rowCount(0);
    ASSERT_GT(rows, 1);
    SAFEARRAY* rectangles = nullptr;
    EXPECT_EQ(documentRange()->GetBoundingRectangles(&rectangles), S_OK);
    const std::vector<double> values = DoublesIn(rectangles);
    ASSERT_EQ(values.size(), 4u * static_cast<std::size_t>(rows));
    for (int row = 1; row < rows; ++row) {
        // `at` is the left of this row's rectangle, while at - 3 and at - 1 are the top and height
        // of the one before. For row 1, the top values[5] must equal values[1] + values[3].
        const std::size_t at = 4u * static_cast<std::size_t>(row);
        // Each row stands below the one before, from the same left edge, and none is empty.
        EXPECT_EQ(values[at + 1], values[at - 3] + values[at - 1]);
        EXPECT_EQ(values[at], values[0]);
        EXPECT_GT(values[at + 2], 0);
    }

    // A range inside the first row has one rectangle, narrower than the row.
    Held<ITextRangeProvider> word = emptyRangeAt(4);
    word->ExpandToEnclosingUnit(TextUnit_Word);
    EXPECT_EQ(word->GetBoundingRectangles(&rectangles), S_OK);
    const std::vector<double> wordValues = DoublesIn(rectangles);
    ASSERT_EQ(wordValues.size(), 4u);
    // The word is `two`, with `one ` before it on the same row, so its rectangle starts further
    // right than the row's.
    EXPECT_GT(wordValues[0], values[0]);
    EXPECT_LT(wordValues[2], values[2]);
}

TEST_F(ColumnAutomationTest, ACallFromAnotherThreadIsRefused) {
    HRESULT answer = S_OK;
    // The pointer is used directly, without COM passing the call on to the column's thread, so the
    // method runs on this thread and must refuse by itself. `answer` starts as S_OK and is read
    // after join().
    std::thread([&] {
        VARIANT value;
        answer = element_->GetPropertyValue(UIA_NamePropertyId, &value);
    }).join();
    EXPECT_EQ(answer, RPC_E_WRONG_THREAD);
}

TEST_F(ColumnAutomationTest, WhatOutlivesTheColumnSaysItIsGoneAndIsFreed) {
    setText(L"text");
    // These are taken while the column still exists, as the things a client may go on holding
    // after the window has closed.
    Held<ITextProvider> text = textPattern();
    Held<IValueProvider> value = PatternOf<IValueProvider>(element_.get(), UIA_ValuePatternId);
    Held<ITextRangeProvider> range = documentRange();
    DestroyWindow(column_);

    const auto gone = static_cast<HRESULT>(0x80040201);  // UIA_E_ELEMENTNOTAVAILABLE
    VARIANT name;
    EXPECT_EQ(element_->GetPropertyValue(UIA_NamePropertyId, &name), gone);
    // `name` was not initialised, so VT_EMPTY shows that the failing call still set its result.
    EXPECT_EQ(name.vt, VT_EMPTY);
    BSTR shown = nullptr;
    EXPECT_EQ(value->get_Value(&shown), gone);
    EXPECT_EQ(value->SetValue(L"x"), gone);
    ITextRangeProvider* document = nullptr;
    EXPECT_EQ(text->get_DocumentRange(&document), gone);
    EXPECT_EQ(range->GetText(-1, &shown), gone);
    EXPECT_EQ(range->Select(), gone);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(document, nullptr);

    // The column let go of its own reference: the last ones are these.
    range.reset();
    text.reset();
    value.reset();
    // release() hands over the pointer without giving back its reference, so this Release is the
    // last and its count can be checked: 0 means that nobody else holds the element. `element_` is
    // then empty and TearDown has nothing to free.
    EXPECT_EQ(element_.release()->Release(), 0u);
}

// A client through UIAutomationCore's own functions, which send the column WM_GETOBJECT with
// UiaRootObjectId and call the element it answers with on the column's thread. The client has a
// thread of its own, as a client in another process would, while the column's takes messages.
TEST_F(ColumnAutomationTest, AClientThroughWmGetObjectReadsTheElement) {
    // This is the column's thread, and calls to the element are to arrive here as messages, which
    // the loop below takes.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const HMODULE core =
        LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_NE(core, nullptr);
    using Node = void*;
    // The functions are looked up by name at run time; the casts supply their signatures, and a
    // name that is not there gives null, which the assertions catch.
    const auto find = [core](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(core, name));
    };
    const auto nodeFromHandle =
        reinterpret_cast<HRESULT(WINAPI*)(HWND, Node*)>(find("UiaNodeFromHandle"));
    const auto propertyValue =
        reinterpret_cast<HRESULT(WINAPI*)(Node, PROPERTYID, VARIANT*)>(find("UiaGetPropertyValue"));
    const auto release = reinterpret_cast<BOOL(WINAPI*)(Node)>(find("UiaNodeRelease"));
    ASSERT_NE(nodeFromHandle, nullptr);
    ASSERT_NE(propertyValue, nullptr);
    ASSERT_NE(release, nullptr);

    // Set to a failure, with both variants empty, so that a client which gets no node fails the
    // checks below without reading unset values.
    HRESULT found = E_FAIL;
    VARIANT type;
    VARIANT name;
    VariantInit(&type);
    VariantInit(&name);
    // A manual-reset event that starts unset: once the client sets it, it stays set until closed.
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread client([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        Node node = nullptr;
        found = nodeFromHandle(column_, &node);
        if (SUCCEEDED(found)) {
            propertyValue(node, UIA_ControlTypePropertyId, &type);
            propertyValue(node, UIA_NamePropertyId, &name);
            release(node);
        }
        CoUninitialize();
        // Set last, after CoUninitialize, so that this thread keeps taking messages for as long as
        // the client may still need answers.
        SetEvent(done);
    });
    // Messages are taken until the client is done, as it waits for the column's answers.
    while (MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        // The wait ends with WAIT_OBJECT_0 for the event and with the next value for messages; the
        // queue is then emptied before waiting again.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    // Joining in place of the loop would block for ever: the client waits for the column, and the
    // column answers on this thread only while messages are taken.
    client.join();
    CloseHandle(done);
    EXPECT_EQ(found, S_OK);
    EXPECT_EQ(type.vt, VT_I4);
    EXPECT_EQ(type.lVal, UIA_EditControlTypeId);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(name.bstrVal), L"文件路径");
    VariantClear(&name);
    CoUninitialize();
}

}  // namespace
}  // namespace kobrana::win32
