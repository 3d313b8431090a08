/*
 * Lets UI Automation clients read, search, move and select inside one column. Each provider method
 * first calls reach, which gets the ColumnControl from the shared ColumnAutomation or refuses, and
 * pulls start_ and end_ into the present text; only after that are the ends used. Unit moves go
 * through a TextUnitSteps built anew in each call from the current editor and layout. Make and
 * setEndpoint keep start_ from passing end_, which the loops over lines rely on. Clone and
 * FindText hand out independent ranges over the same element.
 */
#include "win32/column_text_range.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "column/column_search.h"
#include "column/utf16.h"
#include "win32/automation_core.h"
#include "win32/column_automation.h"
#include "win32/column_control.h"
#include "win32/text_unit_steps.h"

namespace kobrana::win32 {
namespace {

using column::TextIndex;
using column::TextPosition;

// Answers only to the ranges of this program, so that one range can read another's ends.
constexpr GUID kColumnTextRangeId = {
    0xd2a782bc, 0xbb15, 0x4112, {0xa0, 0x8b, 0x97, 0xfd, 0x41, 0xe6, 0xf7, 0x3b}};

// Stands for "to the end of this line" on lines before the range's last, so that their length need
// not be known.
constexpr TextIndex kLineEnd = std::numeric_limits<TextIndex>::max();

// Moves `position` up to `count` units on, or back when negative, stopping at the text's ends or
// before a place `allowed` refuses; returns the units moved, negative when back.
template <typename Allowed>
int TakeSteps(TextPosition& position, int count, const TextUnitSteps& steps, Allowed allowed) {
    // Counts with the sign of `count`, so one comparison ends both directions. With count -3 and
    // only two units before the position, the third step stays in place and the result is -2.
    int taken = 0;
    while (taken != count) {
        const TextPosition to = count > 0 ? steps.next(position) : steps.previous(position);
        if (to == position || !allowed(to)) break;
        position = to;
        taken += count > 0 ? 1 : -1;
    }
    return taken;
}

// For single endpoints, which may stand at the text's very end; Move is stricter with a range that
// is not empty.
const auto kAnywhere = [](TextPosition) { return true; };

// A place the text no longer reaches is its end; others keep their line.
TextPosition Within(const column::ColumnEditor& editor, TextPosition position) {
    const TextPosition end = editor.text().end();
    return position > end ? end : editor.clamped(position);
}

}  // namespace

// Takes the ends in either order. The new object starts with references_ at 1, and that reference
// belongs to the caller.
ITextRangeProvider* ColumnTextRange::Make(ColumnAutomation& element, TextPosition start,
                                          TextPosition end) {
    return new ColumnTextRange(element, std::min(start, end), std::max(start, end));
}

ColumnTextRange::ColumnTextRange(ColumnAutomation& element, TextPosition start, TextPosition end)
    : element_(element), start_(start), end_(end) {
    // The range may outlive the client's other references to the element, so it holds one of its
    // own until the destructor.
    element_.AddRef();
}

ColumnTextRange::~ColumnTextRange() { element_.Release(); }

// The private id yields a plain ColumnTextRange pointer, not an interface. sameColumn casts the
// void pointer back to exactly that type, so the two must change together.
HRESULT ColumnTextRange::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    if (id == __uuidof(IUnknown) || id == __uuidof(ITextRangeProvider)) {
        *object = static_cast<ITextRangeProvider*>(this);
    } else if (id == kColumnTextRangeId) {
        *object = this;
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ColumnTextRange::Release() {
    // The count is taken from the decrement itself: once it is done, another thread may release
    // the last reference, and references_ must not be read again.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT ColumnTextRange::reach(ColumnControl*& column) {
    // On refusal the ends stay as they were. On success they are stored back, so a range cut short
    // by a deletion does not grow again when text is added later.
    if (const HRESULT refused = element_.reach(column); FAILED(refused)) return refused;
    // The text may have changed since the range was made.
    start_ = Within(column->editor(), start_);
    end_ = Within(column->editor(), end_);
    return S_OK;
}

ColumnTextRange* ColumnTextRange::sameColumn(ITextRangeProvider* range) const {
    if (range == nullptr) return nullptr;
    void* found = nullptr;
    // Another provider's range does not know the id and fails here, which callers report as
    // E_INVALIDARG, just as for null.
    if (FAILED(range->QueryInterface(kColumnTextRangeId, &found))) return nullptr;
    auto* other = static_cast<ColumnTextRange*>(found);
    // Gives back the reference QueryInterface added. The result is borrowed: it lives on the
    // caller's reference to `range` and must not be kept after the call.
    other->Release();
    return &other->element_ == &element_ ? other : nullptr;
}

// The end that was set wins. With a range from column 2 to 5 of one line, setting the start to 8
// moves the end to 8 as well, leaving an empty range there.
void ColumnTextRange::setEndpoint(TextPatternRangeEndpoint which, TextPosition position) {
    endpoint(which) = position;
    if (start_ > end_) {
        (which == TextPatternRangeEndpoint_Start ? end_ : start_) = position;
    }
}

HRESULT ColumnTextRange::Clone(ITextRangeProvider** range) {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    *range = Make(element_, start_, end_);
    return S_OK;
}

HRESULT ColumnTextRange::Compare(ITextRangeProvider* range, BOOL* same) {
    if (same == nullptr) return E_POINTER;
    *same = FALSE;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    ColumnTextRange* other = sameColumn(range);
    if (other == nullptr) return E_INVALIDARG;
    // The other range may not have been used since the last edit, so its ends are brought into the
    // text here too, as copies; the other range itself is not changed.
    const column::ColumnEditor& editor = column->editor();
    *same = Within(editor, other->start_) == start_ && Within(editor, other->end_) == end_;
    return S_OK;
}

HRESULT ColumnTextRange::CompareEndpoints(TextPatternRangeEndpoint endpoint,
                                          ITextRangeProvider* target,
                                          TextPatternRangeEndpoint targetEndpoint, int* order) {
    if (order == nullptr) return E_POINTER;
    *order = 0;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    ColumnTextRange* other = sameColumn(target);
    if (other == nullptr) return E_INVALIDARG;
    // `this->` is needed because the parameter hides the method of the same name.
    const TextPosition here = this->endpoint(endpoint);
    const TextPosition there = Within(column->editor(), other->endpoint(targetEndpoint));
    *order = here < there ? -1 : (there < here ? 1 : 0);
    return S_OK;
}

HRESULT ColumnTextRange::ExpandToEnclosingUnit(TextUnit unit) {
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    const TextUnitSteps steps(column->editor(), column->layout(), unit);
    // The end is measured from the new start, not from the old end, so a range over several units
    // shrinks to the one holding its start.
    start_ = steps.startOf(start_);
    end_ = steps.next(start_);
    // At the text's end, the last unit.
    if (end_ == start_) start_ = steps.previous(start_);
    return S_OK;
}

HRESULT ColumnTextRange::FindAttribute(TEXTATTRIBUTEID, VARIANT, BOOL, ITextRangeProvider** found) {
    if (found == nullptr) return E_POINTER;
    *found = nullptr;
    ColumnControl* column = nullptr;
    // The text has no attributes of its own: nothing is found.
    return reach(column);
}

HRESULT ColumnTextRange::FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                  ITextRangeProvider** found) {
    if (found == nullptr) return E_POINTER;
    *found = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // Tested by length, since a BSTR may be empty without being null.
    if (text == nullptr || SysStringLen(text) == 0) return E_INVALIDARG;
    const std::u16string needle(text, text + SysStringLen(text));
    const TextSearch search(column::Utf8Of(needle), ignoreCase == FALSE);
    const column::ColumnText& columnText = column->editor().text();
    // The searches go round the ends; a match before the range's start came round.
    std::optional<column::FoundText> match;
    if (backward == FALSE) {
        match = column::FindNext(columnText, search, start_);
        // The first match going forward decides: if it runs past the range's end, later ones would
        // too.
        if (match && (match->start < start_ || match->end > end_)) match.reset();
    } else {
        TextPosition before = end_;
        // Steps back over matches that begin inside the range but stick out past its end. For a
        // range of columns 0 to 5, a match at 3 to 6 is passed over and the search resumes from 3,
        // where one at 0 to 3 is accepted. The test against `before` ends the loop when a search
        // has come round.
        for (match = column::FindPrevious(columnText, search, before);
             match && match->start < before && match->start >= start_ && match->end > end_;
             match = column::FindPrevious(columnText, search, before)) {
            before = match->start;
        }
        if (match && (match->start >= before || match->start < start_)) match.reset();
    }
    // Finding nothing is a success with a null range, not an error.
    if (match) *found = Make(element_, match->start, match->end);
    return S_OK;
}

HRESULT ColumnTextRange::GetAttributeValue(TEXTATTRIBUTEID, VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    // Done before reach, so that a refused call still leaves the caller a valid, empty VARIANT.
    VariantInit(value);
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    return automation::NotSupportedValue(value);
}

HRESULT ColumnTextRange::GetBoundingRectangles(SAFEARRAY** rectangles) {
    if (rectangles == nullptr) return E_POINTER;
    *rectangles = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // Left, top, width and height on the screen, for each row of the range in view; a line
    // the range only reaches the start of has none, and so has an empty range.
    std::vector<double> values;
    const auto [first, pastLast] = column->linesInView();
    // Only lines both in the range and in view are visited, so a range over the whole column costs
    // no more than a screenful. end_.line is included, pastLast is not.
    for (TextIndex line = std::max(start_.line, first); line <= end_.line && line < pastLast;
         ++line) {
        const TextIndex from = line == start_.line ? start_.column : 0;
        const TextIndex to = line == end_.line ? end_.column : kLineEnd;
        if (to <= from) continue;
        for (RECT span : column->spanRects(line, from, to)) {
            // A null target window means screen coordinates; the RECT is mapped as its two corner
            // points.
            MapWindowPoints(element_.window(), nullptr, reinterpret_cast<POINT*>(&span), 2);
            values.insert(values.end(),
                          {static_cast<double>(span.left), static_cast<double>(span.top),
                           static_cast<double>(span.right - span.left),
                           static_cast<double>(span.bottom - span.top)});
        }
    }
    *rectangles = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    if (*rectangles == nullptr) return E_OUTOFMEMORY;
    if (values.empty()) return S_OK;
    void* data = nullptr;
    if (const HRESULT access = SafeArrayAccessData(*rectangles, &data); FAILED(access)) {
        // The caller gets no array along with an error, so it is destroyed here.
        SafeArrayDestroy(*rectangles);
        *rectangles = nullptr;
        return access;
    }
    std::copy(values.begin(), values.end(), static_cast<double*>(data));
    SafeArrayUnaccessData(*rectangles);
    return S_OK;
}

HRESULT ColumnTextRange::GetEnclosingElement(IRawElementProviderSimple** element) {
    if (element == nullptr) return E_POINTER;
    *element = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // The caller receives a reference of its own to release.
    element_.AddRef();
    *element = &element_;
    return S_OK;
}

HRESULT ColumnTextRange::GetText(int maxLength, BSTR* text) {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // -1 means no limit; other negative values are refused.
    if (maxLength < -1) return E_INVALIDARG;
    // Line by line, as EDIT controls give it, stopping at the limit: a few units of a long column
    // read a line or two.
    const auto limit = maxLength < 0 ? std::wstring::npos : static_cast<std::size_t>(maxLength);
    const column::ColumnText& columnText = column->editor().text();
    std::wstring out;
    const auto put = [&](std::u16string_view units) {
        // `out` never grows past `limit`, so the subtraction cannot wrap. The limit may fall
        // inside a line break: 4 units of "abc" and a following line give "abc" and the "\r"
        // alone.
        out.append(units.begin(), units.begin() + std::min(units.size(), limit - out.size()));
    };
    for (TextIndex line = start_.line; line <= end_.line && out.size() < limit; ++line) {
        const std::u16string units = columnText.line(line);
        const TextIndex from = line == start_.line ? start_.column : 0;
        const TextIndex to = line == end_.line ? end_.column : kLineEnd;
        put(column::Mid(units, from, to - from));
        if (line < end_.line) put(u"\r\n");
    }
    *text = SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
    // An empty range still gets an allocated, empty BSTR, so null here means only that memory ran
    // out.
    return *text != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ColumnTextRange::Move(TextUnit unit, int count, int* moved) {
    if (moved == nullptr) return E_POINTER;
    *moved = 0;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    const TextUnitSteps steps(column->editor(), column->layout(), unit);
    const bool degenerate = start_ == end_;
    const TextPosition textEnd = column->editor().text().end();
    // A range of a unit starts before the text's end; an empty one may stand there.
    TextPosition at = start_;
    *moved =
        TakeSteps(at, count, steps, [&](TextPosition to) { return degenerate || to != textEnd; });
    // When no step was possible the range keeps both ends, even if it spans more than one unit.
    if (*moved == 0) return S_OK;
    start_ = at;
    end_ = degenerate ? at : steps.next(at);
    return S_OK;
}

HRESULT ColumnTextRange::MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit,
                                            int count, int* moved) {
    if (moved == nullptr) return E_POINTER;
    *moved = 0;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    const TextUnitSteps steps(column->editor(), column->layout(), unit);
    TextPosition at = this->endpoint(endpoint);
    *moved = TakeSteps(at, count, steps, kAnywhere);
    setEndpoint(endpoint, at);
    return S_OK;
}

HRESULT ColumnTextRange::MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                             ITextRangeProvider* target,
                                             TextPatternRangeEndpoint targetEndpoint) {
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    ColumnTextRange* other = sameColumn(target);
    if (other == nullptr) return E_INVALIDARG;
    // The target may be this very range: setting its end to its own start makes it empty. Within
    // returns a copy, so the assignment cannot disturb its source.
    setEndpoint(endpoint, Within(column->editor(), other->endpoint(targetEndpoint)));
    return S_OK;
}

HRESULT ColumnTextRange::Select() {
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    column->select(start_, end_);
    return S_OK;
}

HRESULT ColumnTextRange::AddToSelection() {
    ColumnControl* column = nullptr;
    // Reached first, so that an unusable column reports its own error rather than an invalid
    // operation.
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // One selection only, as get_SupportedTextSelection says.
    return automation::kInvalidOperation;
}

HRESULT ColumnTextRange::RemoveFromSelection() { return AddToSelection(); }

HRESULT ColumnTextRange::ScrollIntoView(BOOL alignToTop) {
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    // Aligned to the top, the range's first line matters; otherwise its last.
    if (alignToTop != FALSE) {
        column->scrollLineIntoView(start_.line, true);
    } else {
        column->scrollLineIntoView(end_.line, false);
    }
    return S_OK;
}

HRESULT ColumnTextRange::GetChildren(SAFEARRAY** children) {
    if (children == nullptr) return E_POINTER;
    *children = nullptr;
    ColumnControl* column = nullptr;
    if (const HRESULT refused = reach(column); FAILED(refused)) return refused;
    *children = SafeArrayCreateVector(VT_UNKNOWN, 0, 0);
    return *children != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace kobrana::win32
