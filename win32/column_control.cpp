// The column's life, painting, the clipboard and the commands the model leaves to it; its answers
// to the EDIT messages, to input and to scrolling are in files of their own.
#include "win32/column_control.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "column/utf16.h"
#include "win32/clipboard_text.h"
#include "win32/column_accessible.h"
#include "win32/column_saver.h"
#include "win32/line_layout.h"
#include "win32/skin_palette.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

using column::ColumnCommand;
using column::TextIndex;
using column::TextPosition;

// Above this many lines a copy leaves the text to be made when a program pastes it.
constexpr TextIndex kDelayedCopyLines = 1000;

}  // namespace

// The window starts at size 0 × 0, so the parent has to place it. `heading` is passed by address
// and copied while WM_NCCREATE is handled, so it need only live until this call returns. The
// result is null when the window cannot be made.
HWND ColumnControl::Create(HWND parent, int id, const std::wstring& heading) {
    // The initialiser of a local static runs once, so the class is registered by the first column
    // and later calls skip it.
    static const ATOM kind = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        description.style = CS_DBLCLKS;
        description.lpfnWndProc = Procedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
        description.lpszClassName = kColumnControlClass;
        return RegisterClassExW(&description);
    }();
    static_cast<void>(kind);
    return CreateWindowExW(WS_EX_CLIENTEDGE, kColumnControlClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), const_cast<std::wstring*>(&heading));
}

// The class name is checked before the user data is read, since a window of another class may keep
// anything there. A longer name cut to 31 characters cannot match the 13 of this class. The result
// is also null once WM_NCDESTROY has cleared the pointer.
ColumnControl* ColumnControl::Of(HWND window) {
    wchar_t kind[32] = {};
    if (GetClassNameW(window, kind, 32) == 0 || lstrcmpW(kind, kColumnControlClass) != 0) {
        return nullptr;
    }
    return reinterpret_cast<ColumnControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// `shaper_` is initialised from `canvas_` and `lineHeight_`, and `viewport_` from `shaper_`, so
// these members must stay declared in that order.
ColumnControl::ColumnControl(HWND window, std::wstring heading)
    : window_(window), heading_(std::move(heading)), canvas_(CreateCompatibleDC(nullptr)) {
    // The bitmap the new context came with is kept so that the destructor can select it back.
    originalBitmap_ = GetCurrentObject(canvas_, OBJ_BITMAP);
    SelectObject(canvas_, font());
    measureLineHeight();
}

ColumnControl::~ColumnControl() {
    // The viewport's shaped pieces draw on the canvas: they go first.
    viewport_.reset();
    // GDI does not delete a bitmap that is still selected into a context, so the original one goes
    // back in first.
    SelectObject(canvas_, originalBitmap_);
    if (canvasBitmap_ != nullptr) DeleteObject(canvasBitmap_);
    DeleteDC(canvas_);
}

// The window owns its ColumnControl: WM_NCCREATE makes it and stores it in the user data, and
// WM_NCDESTROY, the last message, deletes it. Messages outside that span find a null pointer and
// get the default answer.
LRESULT CALLBACK ColumnControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* column = reinterpret_cast<ColumnControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        column =
            new ColumnControl(window, *static_cast<const std::wstring*>(create->lpCreateParams));
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(column));
    }
    if (column == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Cleared before the delete, so that neither Of() nor a message sent meanwhile can reach a
        // column being destroyed.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete column;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return column->handle(message, wParam, lParam);
}

// The viewport is reset after the text is emptied and before the bars are set from it. The parent
// is told last, because it handles EN_CHANGE before tellParent returns and may read the column.
void ColumnControl::clear() {
    editor_.clear();
    viewport_.reset();
    updateScrollBars();
    InvalidateRect(window_, nullptr, TRUE);
    automation_.textChanged();
    tellParent(EN_CHANGE);
}

void ColumnControl::appendLines(std::shared_ptr<const LineSource> lines) {
    // Both values describe the text before the append, so they must be read first. With 10 lines
    // shown, the viewport is told that the new ones start after 10.
    const bool wasEmpty = editor_.text().isEmpty();
    const TextIndex linesBefore = editor_.text().lineCount();
    editor_.appendSource(std::move(lines));
    // Lines added after those shown leave the view where it is.
    if (wasEmpty) {
        viewport_.reset();
    } else {
        viewport_.linesAppended(linesBefore);
    }
    updateScrollBars();
    InvalidateRect(window_, nullptr, TRUE);
    automation_.textChanged();
    tellParent(EN_CHANGE);
}

std::size_t ColumnControl::lineCount() const {
    const column::ColumnText& text = editor_.text();
    return text.isEmpty() ? 0 : static_cast<std::size_t>(text.lineCount());
}

HFONT ColumnControl::font() const {
    return font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Reads the font selected into the canvas, so select it first. A height of 20 with external
// leading 1 gives 21; if the metrics cannot be read they stay zero and the height becomes 1.
void ColumnControl::measureLineHeight() {
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas_, &metrics);
    lineHeight_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
}

// The column borrows `font` and does not delete it, so the sender of WM_SETFONT keeps it alive
// while it is in use. Null goes back to the stock font. The new height is measured before the
// viewport drops its old shapes and the bars are worked out again.
void ColumnControl::setFont(HFONT font, bool redraw) {
    font_ = font;
    SelectObject(canvas_, this->font());
    measureLineHeight();
    viewport_.shapesChanged();
    updateScrollBars();
    if (redraw) InvalidateRect(window_, nullptr, TRUE);
}

void ColumnControl::sizeCanvas(HDC target, int width, int height) {
    if (canvasBitmap_ != nullptr && canvasSize_.cx == width && canvasSize_.cy == height) return;
    // Made to match `target`, not the canvas: a fresh memory context holds a monochrome bitmap,
    // and one compatible with it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    // Selecting the new bitmap releases the old one, which can only then be deleted.
    SelectObject(canvas_, bitmap);
    if (canvasBitmap_ != nullptr) DeleteObject(canvasBitmap_);
    canvasBitmap_ = bitmap;
    canvasSize_ = {width, height};
}

void ColumnControl::paint() {
    viewport_.trim();
    PAINTSTRUCT paintStruct;
    HDC target = BeginPaint(window_, &paintStruct);
    RECT client{};
    GetClientRect(window_, &client);
    // Drawn off screen first, so that scrolling a long column does not flicker.
    sizeCanvas(target, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    FillRect(canvas_, &client, EditBackgroundBrush());
    SetTextColor(canvas_, skin::kText);
    SetBkMode(canvas_, TRANSPARENT);

    const TextPosition start = editor_.selectionStart();
    const TextPosition end = editor_.selectionEnd();
    const bool selected = editor_.hasSelection();
    // Taken before the rows are laid out, so that the comparison at the end notices widening
    // caused by this paint.
    const column::ColumnViewport::Bar across = viewport_.horizontalBar();
    for (const column::ColumnViewport::VisibleRow& row : viewport_.visibleRows()) {
        TextIndex selectedFrom = 0;
        TextIndex selectedTo = 0;
        if (selected && row.place.line >= start.line && row.place.line <= end.line) {
            selectedFrom = row.place.line == start.line ? start.column : 0;
            selectedTo =
                row.place.line == end.line ? end.column : std::numeric_limits<TextIndex>::max();
        }
        for (const column::ColumnViewport::VisiblePiece& piece : viewport_.visiblePieces(row)) {
            // Turns a column of the line into an offset in the piece, cut to its ends. For a piece
            // of units 10 to 20, a selection from 5 to 15 becomes 0 to 5, and the maximum becomes
            // 10. Equal ends come out equal, so nothing is marked.
            const auto within = [&piece](TextIndex column) {
                return static_cast<std::size_t>(std::clamp(column, piece.start, piece.end) -
                                                piece.start);
            };
            static_cast<const LineLayout&>(*piece.run)
                .draw(kTextMargin + static_cast<int>(piece.x), static_cast<int>(row.y), client,
                      within(selectedFrom), within(selectedTo));
        }
    }

    BitBlt(target, 0, 0, client.right, client.bottom, canvas_, 0, 0, SRCCOPY);
    EndPaint(window_, &paintStruct);
    // The scroll bar learns of wider lines as they come into view.
    if (viewport_.horizontalBar() != across) updateScrollBars();
}

std::pair<TextIndex, TextIndex> ColumnControl::linesInView() const {
    const TextIndex top = viewport_.top().line;
    const std::vector<column::ColumnViewport::VisibleRow> rows = viewport_.visibleRows();
    return {top, rows.empty() ? top + 1 : rows.back().place.line + 1};
}

std::vector<RECT> ColumnControl::spanRects(TextIndex line, TextIndex from, TextIndex to) const {
    std::vector<RECT> rects;
    // xOf() measures from the start of the row, before scrolling across. With the view scrolled by
    // 30, an x of 50 is drawn at 2 - 30 + 50 = 22.
    const double left = kTextMargin - viewport_.left();
    for (const column::ColumnViewport::VisibleRow& row : viewport_.visibleRows()) {
        if (row.place.line != line) continue;
        const TextIndex start = std::max(from, row.start);
        const TextIndex end = std::min(to, row.end);
        // Skips rows the span does not touch or only meets at an edge: units 20 to 25 against a
        // row of 10 to 20 leave 20 to 20. An empty row is kept, so an empty line gives a rectangle
        // without width.
        if (start > end || (start == end && row.start != row.end)) continue;
        const auto y = static_cast<LONG>(row.y);
        // The end of a wrapped row is where the next one starts, so it is measured as the row's
        // width rather than by the caret there.
        const std::vector<column::ColumnViewport::VisiblePiece> pieces =
            viewport_.visiblePieces(row);
        const bool rowWrapped = end == row.end && viewport_.rowAt({line, row.start}).wrapped;
        // A piece's x already has the scroll taken off, so it is added back to match xOf().
        // Scrolled by 30, a last piece at 70 of width 20 gives 120, and `left` of -28 brings that
        // to 92, which is 2 + 70 + 20.
        const double right = rowWrapped && !pieces.empty()
                                 ? pieces.back().x + viewport_.left() + pieces.back().run->width()
                                 : viewport_.xOf({line, end});
        rects.push_back({static_cast<LONG>(left + viewport_.xOf({line, start})), y,
                         static_cast<LONG>(left + right), y + lineHeight_});
    }
    return rects;
}

// Takes off the margin that paint() adds, then brings the place found within the text.
TextPosition ColumnControl::positionAtPoint(POINT point) const {
    return editor_.clamped(viewport_.positionAt(point.x - kTextMargin, point.y));
}

int ColumnControl::rowCount(TextIndex line) const { return viewport_.rowCount(line); }

void ColumnControl::replaced(TextPosition from, TextPosition to, std::u16string_view,
                             TextIndex linesBefore) {
    viewport_.linesChanged(from.line, to.line, linesBefore);
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    automation_.textChanged();
    tellParent(EN_CHANGE);
}

// Keeps the text as it is before an undo or redo step. steppedThroughHistory() reads this copy
// without checking for it, so the two calls must come in pairs.
void ColumnControl::steppingThroughHistory() { beforeStep_ = editor_.text(); }

void ColumnControl::steppedThroughHistory() {
    const column::ColumnText::Change change = beforeStep_->changeTo(editor_.text());
    const TextIndex linesBefore = beforeStep_->lineCount();
    beforeStep_.reset();
    viewport_.linesChanged(change.from.line, change.to.line, linesBefore);
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

void ColumnControl::selectFound(TextPosition start, TextPosition end) {
    // The start first, then the end with the caret, so that a match wider than the column
    // shows where it ends.
    editor_.setSelection(end, start);
    editor_.setSelection(start, end);
}

// Sent, not posted, so the parent's handler runs before this returns; callers finish their own
// updates first. The id is the low word and the notification the high one: id 5 with
// kColumnFindAsked gives 0x80010005.
void ColumnControl::tellParent(WORD notification) const {
    SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), notification),
                 reinterpret_cast<LPARAM>(window_));
}

void ColumnControl::caretOrSelectionMoved(column::CaretPlace) {
    // Moves without a paint between them, as in a column not shown, lay out lines too.
    viewport_.trim();
    scrollToCaret();
    automation_.selectionChanged();
}

void ColumnControl::wrapSiblingColumns(bool wraps) {
    // Walks the parent's direct children, this column among them; Of() gives null for other
    // controls, which are passed over.
    for (HWND sibling = GetWindow(GetParent(window_), GW_CHILD); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (ColumnControl* column = Of(sibling)) column->setWrapsLines(wraps);
    }
}

// The model is offered the command first, and the switch sees only what it did not take.
void ColumnControl::runCommand(ColumnCommand command, bool select) {
    if (command == ColumnCommand::None) return;
    if (editor_.run(command, select, *this)) return;
    // What the model leaves to the view: the clipboard, and what the window does for a column.
    switch (command) {
        case ColumnCommand::Copy:
            if (editor_.hasSelection()) copy(editor_.selectionStart(), editor_.selectionEnd());
            return;
        case ColumnCommand::Cut:
            if (!editor_.hasSelection()) return;
            // The text is copied before the deletion. A delayed copy holds its own ColumnText, so
            // what is pasted later still has the deleted lines.
            copy(editor_.selectionStart(), editor_.selectionEnd());
            editor_.deleteSelection();
            return;
        case ColumnCommand::Paste:
            return paste();
        case ColumnCommand::CopyAll:
            return copy({}, editor_.text().end());
        case ColumnCommand::ToggleWrapping:
            // The new state is worked out once from this column, so all of them end up alike even
            // if they differed before.
            return wrapSiblingColumns(!wrapsLines());
        case ColumnCommand::Save:
            return SaveColumnAs(editor_.text(), heading_, GetAncestor(window_, GA_ROOT));
        case ColumnCommand::Find:
            return tellParent(kColumnFindAsked);
        case ColumnCommand::SaveAll:
            return tellParent(kColumnSaveAllAsked);
        default:
            return;
    }
}

void ColumnControl::copy(TextPosition from, TextPosition to) {
    const column::ColumnText& text = editor_.text();
    if (to.line - from.line < kDelayedCopyLines) {
        SetClipboardMemory(window_, UnicodeTextMemoryFromLines(text.utf8(from, to)));
        return;
    }
    // The copy shares the lines with the column, so keeping it costs little; the text is made
    // only when a program asks for it.
    if (!OpenClipboard(window_)) return;
    // Emptying the clipboard makes this window its owner and sends WM_DESTROYCLIPBOARD to the
    // previous one. That may be this column, whose handler drops `pendingCopy_`, so the new copy
    // must be stored after this call.
    EmptyClipboard();
    pendingCopy_ = PendingCopy{text, from, to};
    // A null handle promises the format; the system asks for the text later with WM_RENDERFORMAT.
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
}

// Needs the clipboard already open: for WM_RENDERFORMAT the program that pastes has opened it, and
// for WM_RENDERALLFORMATS handle() does.
void ColumnControl::renderPendingCopy() {
    if (!pendingCopy_) return;
    const PendingCopy& pending = *pendingCopy_;
    HGLOBAL memory = UnicodeTextMemoryFromLines(pending.text.utf8(pending.from, pending.to));
    // Once SetClipboardData succeeds the system owns the memory; when it fails the memory is still
    // ours to free.
    if (memory != nullptr && SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
    }
}

// Replaces the selection, or inserts at the caret when there is none. A clipboard without text
// changes nothing.
void ColumnControl::paste() {
    if (const std::optional<std::wstring> text = ClipboardText(window_)) {
        editor_.replace(editor_.selectionStart(), editor_.selectionEnd(), Units(*text),
                        column::ColumnEditor::EditKind::Other);
    }
}

LRESULT ColumnControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            // Claims the background is erased, since paint() covers the whole client area; erasing
            // here would bring back the flicker.
            return 1;
        case WM_SETFONT:
            setFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_RENDERFORMAT:
            if (wParam == CF_UNICODETEXT) renderPendingCopy();
            return 0;
        case WM_RENDERALLFORMATS:
            // The window goes: what it promised is put on the clipboard before it does.
            if (OpenClipboard(window_)) {
                // Another program may have taken the clipboard before it was opened here, and its
                // contents must not be overwritten.
                if (GetClipboardOwner() == window_) renderPendingCopy();
                CloseClipboard();
            }
            return 0;
        case WM_DESTROYCLIPBOARD:
            pendingCopy_.reset();
            return 0;
        case WM_GETOBJECT:
            // The object id is a DWORD; UIA's is negative.
            if (static_cast<LONG>(static_cast<DWORD>(lParam)) == automation::kRootObjectId) {
                return automation_.answer(wParam, lParam);
            }
            return AnswerAccessibleObject(window_, wParam, lParam);
        case WM_DESTROY:
            // Done while the window still exists. The host's destructor calls disconnect() again
            // at WM_NCDESTROY, so it must bear being called twice.
            automation_.disconnect();
            return 0;
    }
    // The first part to return a value ends the search, and 0 counts as an answer; only an empty
    // optional passes the message on.
    if (const std::optional<LRESULT> answer = answerEditMessage(message, wParam, lParam)) {
        return *answer;
    }
    if (const std::optional<LRESULT> answer = answerInput(message, wParam, lParam)) return *answer;
    if (const std::optional<LRESULT> answer = answerScrolling(message, wParam, lParam)) {
        return *answer;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kobrana::win32
