#include "win32/column_control.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "column/column_menu.h"
#include "column/utf16.h"
#include "win32/clipboard_text.h"
#include "win32/column_accessible.h"
#include "win32/column_saver.h"
#include "win32/line_layout.h"
#include "win32/scroll_info.h"
#include "win32/skin_palette.h"

namespace kobrana::win32 {
namespace {

using column::ColumnCommand;
using column::TextIndex;
using column::TextPosition;

constexpr int kWheelRows = 3;
// Above this many lines a copy leaves the text to be made when a program pastes it.
constexpr TextIndex kDelayedCopyLines = 1000;
// Menu ids are the model's commands, past 0, which TrackPopupMenu gives for none.
constexpr UINT kFirstCommandId = 1;

UINT CommandId(ColumnCommand command) { return kFirstCommandId + static_cast<UINT>(command); }

// Lines of text handed to the column whole, as WM_SETTEXT does.
class TextLines final : public LineSource {
  public:
    explicit TextLines(std::u16string_view text) {
        std::size_t start = 0;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            if (at < text.size() && text[at] != u'\r' && text[at] != u'\n') continue;
            lines_.push_back(column::Utf8Of(text.substr(start, at - start)));
            if (at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n') ++at;
            start = at + 1;
        }
    }
    std::size_t lineCount() const override { return lines_.size(); }
    void appendLine(std::size_t index, std::string& out) const override { out += lines_[index]; }

  private:
    std::vector<std::string> lines_;
};

std::u16string Units(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }

std::wstring WideWithReturns(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (const char16_t unit : text) {
        if (unit == u'\n') out.push_back(L'\r');
        out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

// The table's keys as Windows calls them, and as its menus write them where they name one.
struct WindowsKey {
    UINT virtualKey;
    column::Key key;
    const wchar_t* menuText;
};
constexpr WindowsKey kWindowsKeys[] = {
    {VK_LEFT, column::Key::Left, nullptr},
    {VK_RIGHT, column::Key::Right, nullptr},
    {VK_UP, column::Key::Up, nullptr},
    {VK_DOWN, column::Key::Down, nullptr},
    {VK_HOME, column::Key::Home, nullptr},
    {VK_END, column::Key::End, nullptr},
    {VK_PRIOR, column::Key::PageUp, nullptr},
    {VK_NEXT, column::Key::PageDown, nullptr},
    {VK_INSERT, column::Key::Insert, L"Ins"},
    {VK_DELETE, column::Key::Delete, L"Del"},
    {VK_BACK, column::Key::Backspace, L"Backspace"},
    {VK_RETURN, column::Key::Return, nullptr},
    {'A', column::Key::A, L"A"},
    {'C', column::Key::C, L"C"},
    {'F', column::Key::F, L"F"},
    {'S', column::Key::S, L"S"},
    {'V', column::Key::V, L"V"},
    {'X', column::Key::X, L"X"},
    {'Y', column::Key::Y, L"Y"},
    {'Z', column::Key::Z, L"Z"},
};

column::Key KeyOf(UINT virtualKey) {
    for (const WindowsKey& known : kWindowsKeys) {
        if (known.virtualKey == virtualKey) return known.key;
    }
    return column::Key::Other;
}

column::KeyModifiers HeldModifiers() {
    const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    column::KeyModifiers modifiers = column::kNoModifier;
    if (held(VK_SHIFT)) modifiers |= column::kShift;
    if (held(VK_CONTROL)) modifiers |= column::kControl;
    if (held(VK_MENU)) modifiers |= column::kAlt;
    if (held(VK_LWIN) || held(VK_RWIN)) modifiers |= column::kMeta;
    return modifiers;
}

// A shortcut as Windows menus write it: "Ctrl+Z".
std::wstring ShortcutText(const column::KeyChord& chord) {
    const auto named = std::find_if(std::begin(kWindowsKeys), std::end(kWindowsKeys),
                                    [&chord](const WindowsKey& known) {
                                        return known.key == chord.key && known.menuText != nullptr;
                                    });
    if (named == std::end(kWindowsKeys)) return {};
    std::wstring text;
    if ((chord.modifiers & column::kControl) != 0) text += L"Ctrl+";
    if ((chord.modifiers & column::kShift) != 0) text += L"Shift+";
    if ((chord.modifiers & column::kAlt) != 0) text += L"Alt+";
    return text + named->menuText;
}

}  // namespace

UINT CopyAllCommandId() { return CommandId(ColumnCommand::CopyAll); }

HWND ColumnControl::Create(HWND parent, int id, const std::wstring& heading) {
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

ColumnControl* ColumnControl::Of(HWND window) {
    wchar_t kind[32] = {};
    if (GetClassNameW(window, kind, 32) == 0 || lstrcmpW(kind, kColumnControlClass) != 0) {
        return nullptr;
    }
    return reinterpret_cast<ColumnControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

ColumnControl::ColumnControl(HWND window, std::wstring heading)
    : window_(window), heading_(std::move(heading)), canvas_(CreateCompatibleDC(nullptr)) {
    originalBitmap_ = GetCurrentObject(canvas_, OBJ_BITMAP);
    SelectObject(canvas_, font());
    measureLineHeight();
}

ColumnControl::~ColumnControl() {
    layouts_.clear();
    SelectObject(canvas_, originalBitmap_);
    if (canvasBitmap_ != nullptr) DeleteObject(canvasBitmap_);
    DeleteDC(canvas_);
}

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
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete column;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return column->handle(message, wParam, lParam);
}

void ColumnControl::clear() {
    editor_.clear();
    top_ = {};
    leftPixel_ = 0;
    widestLine_ = 0;
    layouts_.clear();
    rowsChanged();
    InvalidateRect(window_, nullptr, TRUE);
    automation_.textChanged();
    tellParent(EN_CHANGE);
}

void ColumnControl::appendLines(std::shared_ptr<const LineSource> lines) {
    editor_.appendSource(std::move(lines));
    top_ = {};
    layouts_.clear();
    rowsChanged();
    InvalidateRect(window_, nullptr, TRUE);
    automation_.textChanged();
    tellParent(EN_CHANGE);
}

std::size_t ColumnControl::lineCount() const {
    const column::ColumnText& text = editor_.text();
    return text.isEmpty() ? 0 : static_cast<std::size_t>(text.lineCount());
}

std::wstring ColumnControl::wholeText() const {
    const column::ColumnText& text = editor_.text();
    return WideWithReturns(text.text({}, text.end()));
}

HFONT ColumnControl::font() const {
    return font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int ColumnControl::lineHeight() const { return lineHeight_; }

void ColumnControl::measureLineHeight() {
    TEXTMETRICW metrics{};
    GetTextMetricsW(canvas_, &metrics);
    lineHeight_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
}

int ColumnControl::rowsInView() const {
    RECT client{};
    GetClientRect(window_, &client);
    return std::max(1, static_cast<int>(client.bottom) / lineHeight());
}

void ColumnControl::rowsChanged() {
    lastTop_.reset();
    updateScrollBars();
}

void ColumnControl::updateScrollBars() {
    const ScreenRow last = lastTop();
    top_ = std::min(top_, last);
    const int rows = rowsInView();
    // The bar counts lines, and its end shows the last screen. Positions are 32-bit; a column
    // holds far fewer lines than that.
    setBar(SB_VERT, {static_cast<int>(last.line) + rows - 1, static_cast<UINT>(rows),
                     static_cast<int>(top_.line)});

    RECT client{};
    GetClientRect(window_, &client);
    const auto page = static_cast<UINT>(std::max<LONG>(client.right, 1));
    // Wrapped lines leave nothing beside the text to scroll to.
    const int widest = wrapsLines_ ? 0 : widestLine_ + 2 * kTextMargin;
    leftPixel_ = std::clamp(leftPixel_, 0, std::max(0, widest - static_cast<int>(client.right)));
    setBar(SB_HORZ, {widest, page, leftPixel_});
}

void ColumnControl::setBar(int bar, BarState state) {
    // Wine takes longer to draw a scroll bar than to paint the lines: it is redrawn only when
    // what it shows changes.
    std::optional<BarState>& shown = bars_[bar == SB_VERT ? 1 : 0];
    if (shown == state) return;
    shown = state;
    SCROLLINFO info = ScrollInfo(SIF_ALL | SIF_DISABLENOSCROLL);
    info.nMax = state.maximum;
    info.nPage = state.page;
    info.nPos = state.position;
    SetScrollInfo(window_, bar, &info, TRUE);
}

void ColumnControl::setWrapsLines(bool wraps) {
    if (wraps == wrapsLines_) return;
    wrapsLines_ = wraps;
    leftPixel_ = 0;
    widestLine_ = 0;
    layouts_.clear();
    top_.row = 0;
    rowsChanged();
    scrollToCaret();
}

HMENU ColumnControl::createContextMenu() const {
    HMENU menu = CreatePopupMenu();
    // The formats alone tell, so that a large clipboard is not fetched for a right click.
    const bool clipboardHasText = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
    bool separatorDue = false;
    for (const column::MenuEntry& entry :
         column::ContextMenu(editor_, clipboardHasText, wrapsLines_)) {
        if (entry.caption.empty()) {
            separatorDue = GetMenuItemCount(menu) > 0;
            continue;
        }
        if (separatorDue) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        separatorDue = false;
        std::wstring caption(entry.caption.begin(), entry.caption.end());
        if (entry.shortcut) caption += L"\t" + ShortcutText(*entry.shortcut);
        AppendMenuW(menu,
                    MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED) |
                        (entry.checked.value_or(false) ? MF_CHECKED : MF_UNCHECKED),
                    CommandId(entry.command), caption.c_str());
    }
    return menu;
}

template <typename Visit>
void ColumnControl::forEachVisibleRow(Visit visit) const {
    RECT client{};
    GetClientRect(window_, &client);
    ScreenRow row = top_;
    for (int y = 0; y < client.bottom; y += lineHeight()) {
        visit(row, layoutOf(row.line), y);
        if (!nextRow(row)) return;
    }
}

void ColumnControl::sizeCanvas(HDC target, int width, int height) {
    if (canvasBitmap_ != nullptr && canvasSize_.cx == width && canvasSize_.cy == height) return;
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    SelectObject(canvas_, bitmap);
    if (canvasBitmap_ != nullptr) DeleteObject(canvasBitmap_);
    canvasBitmap_ = bitmap;
    canvasSize_ = {width, height};
}

void ColumnControl::paint() {
    trimLayouts();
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
    int widest = widestLine_;
    forEachVisibleRow([&](ScreenRow row, const WrappedLine& layout, int y) {
        std::size_t selectedFrom = 0;
        std::size_t selectedTo = 0;
        if (selected && row.line >= start.line && row.line <= end.line) {
            selectedFrom = row.line == start.line ? static_cast<std::size_t>(start.column) : 0;
            selectedTo = row.line == end.line ? static_cast<std::size_t>(end.column)
                                              : std::numeric_limits<std::size_t>::max();
        }
        layout.drawRow(row.row, kTextMargin - leftPixel_, y, client, selectedFrom, selectedTo);
        widest = std::max(widest, layout.width());
    });

    BitBlt(target, 0, 0, client.right, client.bottom, canvas_, 0, 0, SRCCOPY);
    EndPaint(window_, &paintStruct);
    // The scroll bar learns of wider lines as they come into view.
    if (!wrapsLines_ && widest > widestLine_) {
        widestLine_ = widest;
        updateScrollBars();
    }
}

void ColumnControl::scrollVertically(WORD request) {
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(window_, SB_VERT, &info);
    const long long rows = rowsInView();
    switch (request) {
        case SB_LINEUP:
            return scrollBy(-1);
        case SB_LINEDOWN:
            return scrollBy(1);
        case SB_PAGEUP:
            return scrollBy(-rows);
        case SB_PAGEDOWN:
            return scrollBy(rows);
        case SB_TOP:
            return setTop({});
        case SB_BOTTOM:
            return setTop(lastTop());
        // The 32-bit position; the message's own is 16 bits. The bar's line shows at the top,
        // and at its end the last screen, even when it starts within a wrapped line.
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            return setTop(info.nTrackPos >= lastTop().line ? lastTop()
                                                           : ScreenRow{info.nTrackPos, 0});
        default:
            return;
    }
}

void ColumnControl::scrollHorizontally(WORD request) {
    if (wrapsLines_) return;
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(window_, SB_HORZ, &info);
    const int step = lineHeight();
    switch (request) {
        case SB_LINELEFT:
            leftPixel_ -= step;
            break;
        case SB_LINERIGHT:
            leftPixel_ += step;
            break;
        case SB_PAGELEFT:
            leftPixel_ -= static_cast<int>(info.nPage);
            break;
        case SB_PAGERIGHT:
            leftPixel_ += static_cast<int>(info.nPage);
            break;
        case SB_LEFT:
            leftPixel_ = 0;
            break;
        case SB_RIGHT:
            leftPixel_ = info.nMax;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            leftPixel_ = info.nTrackPos;
            break;
        default:
            return;
    }
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
}

std::pair<TextIndex, TextIndex> ColumnControl::linesInView() const {
    TextIndex pastLast = top_.line;
    forEachVisibleRow(
        [&pastLast](ScreenRow row, const WrappedLine&, int) { pastLast = row.line + 1; });
    return {top_.line, std::max(pastLast, top_.line + 1)};
}

std::vector<RECT> ColumnControl::spanRects(TextIndex line, TextIndex from, TextIndex to) const {
    std::vector<RECT> rects;
    const int left = kTextMargin - leftPixel_;
    forEachVisibleRow([&](ScreenRow row, const WrappedLine& layout, int y) {
        if (row.line != line) return;
        const WrappedLine::Row units = layout.row(row.row);
        const std::size_t start = std::max(static_cast<std::size_t>(from), units.start);
        const std::size_t end = std::min(static_cast<std::size_t>(to), units.end);
        if (start > end || (start == end && units.start != units.end)) return;
        // The end of a wrapped row is where the next one starts, so it is measured as the row's
        // width rather than by the caret there.
        const int right = end == units.end ? layout.rowWidth(row.row) : layout.caretX(end);
        rects.push_back({left + layout.caretX(start), y, left + right, y + lineHeight()});
    });
    return rects;
}

void ColumnControl::scrollLineIntoView(TextIndex line, bool atTop) {
    setTop(atTop ? ScreenRow{line, 0} : topShowingAtBottom({line, rowCount(line) - 1}));
}

void ColumnControl::replaced(TextPosition from, TextPosition to, std::u16string_view,
                             TextIndex linesBefore) {
    // An edit within one line leaves the others' layouts as they were; one that adds or takes
    // away lines moves them all.
    if (editor_.text().lineCount() == linesBefore && from.line == to.line) {
        layouts_.erase(from.line);
    } else {
        layouts_.clear();
    }
    rowsChanged();
    InvalidateRect(window_, nullptr, FALSE);
    automation_.textChanged();
    tellParent(EN_CHANGE);
}

void ColumnControl::steppingThroughHistory() { beforeStep_ = editor_.text(); }

void ColumnControl::steppedThroughHistory() {
    const column::ColumnText& after = editor_.text();
    const column::ColumnText::Change change = beforeStep_->changeTo(after);
    beforeStep_.reset();
    const bool sameLines = change.to.line == change.toInOther.line &&
                           change.to.line - change.from.line < TextIndex{kCachedLayouts};
    if (sameLines) {
        for (TextIndex line = change.from.line; line <= change.to.line; ++line) {
            layouts_.erase(line);
        }
    } else {
        layouts_.clear();
    }
    rowsChanged();
    InvalidateRect(window_, nullptr, FALSE);
}

void ColumnControl::selectFound(TextPosition start, TextPosition end) {
    // The start first, then the end with the caret, so that a match wider than the column
    // shows where it ends.
    editor_.setSelection(end, start);
    editor_.setSelection(start, end);
}

void ColumnControl::tellParent(WORD notification) const {
    SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), notification),
                 reinterpret_cast<LPARAM>(window_));
}

void ColumnControl::caretOrSelectionMoved(column::CaretPlace) {
    // Moves without a paint between them, as in a column not shown, lay out lines too.
    trimLayouts();
    scrollToCaret();
    automation_.selectionChanged();
}

void ColumnControl::wrapSiblingColumns(bool wraps) {
    for (HWND sibling = GetWindow(GetParent(window_), GW_CHILD); sibling != nullptr;
         sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (ColumnControl* column = Of(sibling)) column->setWrapsLines(wraps);
    }
}

void ColumnControl::pressKey(UINT key) {
    const column::KeyCommand command = column::CommandForKey(KeyOf(key), HeldModifiers());
    runCommand(command.command, command.select);
}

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
            copy(editor_.selectionStart(), editor_.selectionEnd());
            editor_.deleteSelection();
            return;
        case ColumnCommand::Paste:
            return paste();
        case ColumnCommand::CopyAll:
            return copy({}, editor_.text().end());
        case ColumnCommand::ToggleWrapping:
            return wrapSiblingColumns(!wrapsLines_);
        case ColumnCommand::Save:
            return SaveColumnAs(editor_.text(), heading_, GetAncestor(window_, GA_ROOT));
        case ColumnCommand::Find:
            return tellParent(kColumnFindAsked);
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
    EmptyClipboard();
    pendingCopy_ = PendingCopy{text, from, to};
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
}

void ColumnControl::renderPendingCopy() {
    if (!pendingCopy_) return;
    const PendingCopy& pending = *pendingCopy_;
    HGLOBAL memory = UnicodeTextMemoryFromLines(pending.text.utf8(pending.from, pending.to));
    if (memory != nullptr && SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
    }
}

void ColumnControl::paste() {
    if (const std::optional<std::wstring> text = ClipboardText(window_)) {
        editor_.replace(editor_.selectionStart(), editor_.selectionEnd(), Units(*text),
                        column::ColumnEditor::EditKind::Other);
    }
}

void ColumnControl::showContextMenu(POINT screenPoint) {
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        // From the keyboard: at the caret.
        GetCaretPos(&screenPoint);
        ClientToScreen(window_, &screenPoint);
    }
    HMENU menu = createContextMenu();
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen != 0) SendMessageW(window_, WM_COMMAND, chosen, 0);
}

void ColumnControl::placeCompositionWindow() {
    HIMC context = ImmGetContext(window_);
    if (context == nullptr) return;
    POINT caret{};
    GetCaretPos(&caret);
    COMPOSITIONFORM place{CFS_POINT, caret, {}};
    ImmSetCompositionWindow(context, &place);
    LOGFONTW font{};
    if (font_ != nullptr && GetObjectW(font_, sizeof(font), &font) != 0) {
        ImmSetCompositionFontW(context, &font);
    }
    ImmReleaseContext(window_, context);
}

std::uint64_t ColumnControl::editOffsetOf(TextPosition position) const {
    const TextPosition inside = editor_.clamped(position);
    return static_cast<std::uint64_t>(editor_.text().offsetOf(inside) + inside.line);
}

TextPosition ColumnControl::positionAtEditOffset(std::uint64_t offset) const {
    // The last line that starts at or before `offset`, where lines start one unit later each
    // than in the model's offsets.
    const column::ColumnText& text = editor_.text();
    TextIndex low = 0;
    TextIndex high = text.lineCount() - 1;
    while (low < high) {
        const TextIndex middle = low + (high - low + 1) / 2;
        const auto start = static_cast<std::uint64_t>(text.offsetOf({middle, 0}) + middle);
        if (start <= offset) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const auto start = static_cast<std::uint64_t>(text.offsetOf({low, 0}) + low);
    // An offset between "\r" and "\n" stands at the end of its line.
    return editor_.clamped({low, static_cast<TextIndex>(offset - start)});
}

LRESULT ColumnControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            // Lines wrap again at the new width.
            if (const int width = wrapWidth().value_or(0); width != layoutWidth_) {
                layoutWidth_ = width;
                layouts_.clear();
            }
            rowsChanged();
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            layouts_.clear();
            SelectObject(canvas_, font());
            measureLineHeight();
            top_.row = 0;
            rowsChanged();
            if (LOWORD(lParam) != 0) InvalidateRect(window_, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_VSCROLL:
            scrollVertically(LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            scrollHorizontally(LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            scrollBy(-static_cast<long long>(GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA) *
                     kWheelRows);
            return 0;
        case WM_SETFOCUS:
            CreateCaret(window_, nullptr, 1, lineHeight());
            placeCaret();
            ShowCaret(window_);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            return 0;
        case WM_GETDLGCODE: {
            // Return makes a new line here, as it does in an EDIT with ES_WANTRETURN.
            const auto* pending = reinterpret_cast<const MSG*>(lParam);
            LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
            if (pending != nullptr && pending->message == WM_KEYDOWN &&
                pending->wParam == VK_RETURN) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_LBUTTONDOWN: {
            SetFocus(window_);
            editor_.moveCaret(positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                              (wParam & MK_SHIFT) != 0);
            SetCapture(window_);
            selectingWithMouse_ = true;
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            editor_.selectWordAt(positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        }
        case WM_MOUSEMOVE:
            if (selectingWithMouse_) {
                editor_.moveCaret(positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}),
                                  true);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (selectingWithMouse_) ReleaseCapture();
            selectingWithMouse_ = false;
            return 0;
        case WM_CONTEXTMENU:
            showContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_KEYDOWN:
            pressKey(static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR: {
            const auto unit = static_cast<char16_t>(wParam);
            // Control characters come with the keys of the table, which handled them already;
            // Ctrl with a letter is a command, but AltGr (Ctrl and Alt) types.
            const column::KeyModifiers held = HeldModifiers();
            if (unit < u' ' || unit == 0x7F) return 0;
            if ((held & column::kControl) != 0 && (held & column::kAlt) == 0) return 0;
            editor_.insertTyped(std::u16string_view(&unit, 1));
            return 0;
        }
        case WM_IME_STARTCOMPOSITION:
            placeCompositionWindow();
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_COMMAND:
            if (LOWORD(wParam) >= kFirstCommandId) {
                runCommand(static_cast<ColumnCommand>(LOWORD(wParam) - kFirstCommandId), false);
            }
            return 0;
        case WM_RENDERFORMAT:
            if (wParam == CF_UNICODETEXT) renderPendingCopy();
            return 0;
        case WM_RENDERALLFORMATS:
            // The window goes: what it promised is put on the clipboard before it does.
            if (OpenClipboard(window_)) {
                if (GetClipboardOwner() == window_) renderPendingCopy();
                CloseClipboard();
            }
            return 0;
        case WM_DESTROYCLIPBOARD:
            pendingCopy_.reset();
            return 0;
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(editOffsetOf(editor_.text().end()));
        case WM_GETTEXT: {
            if (wParam == 0) return 0;
            const std::wstring text = wholeText();
            const std::size_t copied = std::min<std::size_t>(text.size(), wParam - 1);
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            std::copy_n(text.begin(), copied, buffer);
            buffer[copied] = L'\0';
            return static_cast<LRESULT>(copied);
        }
        case WM_SETTEXT:
            clear();
            if (lParam != 0) {
                appendLines(
                    std::make_shared<TextLines>(Units(reinterpret_cast<const wchar_t*>(lParam))));
            }
            return TRUE;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(editor_.text().lineCount());
        case EM_GETSEL: {
            const auto start = static_cast<DWORD>(editOffsetOf(editor_.selectionStart()));
            const auto end = static_cast<DWORD>(editOffsetOf(editor_.selectionEnd()));
            if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
            return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
        }
        case EM_SETSEL: {
            // As in an EDIT: a start of -1 drops the selection, an end of -1 is the text's end.
            const int start = static_cast<int>(wParam);
            const int end = static_cast<int>(lParam);
            if (start < 0) {
                editor_.moveCaret(editor_.caret(), false);
                return 0;
            }
            const TextPosition to = end < 0 ? editor_.text().end()
                                            : positionAtEditOffset(static_cast<std::uint64_t>(end));
            editor_.setSelection(positionAtEditOffset(static_cast<std::uint64_t>(start)), to);
            return 0;
        }
        case EM_REPLACESEL:
            if (lParam != 0) {
                editor_.replace(editor_.selectionStart(), editor_.selectionEnd(),
                                Units(reinterpret_cast<const wchar_t*>(lParam)),
                                column::ColumnEditor::EditKind::Other);
            }
            return 0;
        case EM_CANUNDO:
            return editor_.canUndo() ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            editor_.undo();
            return TRUE;
        case WM_COPY:
            runCommand(ColumnCommand::Copy, false);
            return 0;
        case WM_CUT:
            runCommand(ColumnCommand::Cut, false);
            return 0;
        case WM_PASTE:
            paste();
            return 0;
        case WM_CLEAR:
            editor_.deleteSelection();
            return 0;
        case WM_GETOBJECT:
            // The object id is a DWORD; UIA's is negative.
            if (static_cast<LONG>(static_cast<DWORD>(lParam)) == automation::kRootObjectId) {
                return automation_.answer(wParam, lParam);
            }
            return AnswerAccessibleObject(window_, wParam, lParam);
        case WM_DESTROY:
            automation_.disconnect();
            return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kobrana::win32
