#include "win32/column_control.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "win32/clipboard_text.h"
#include "win32/column_accessible.h"
#include "win32/line_layout.h"
#include "win32/skin_palette.h"

namespace kobrana::win32 {
namespace {

constexpr int kTextMargin = 2;
constexpr int kWheelLines = 3;
// Above this many lines a copy leaves the text to be made when a program pastes it.
constexpr std::size_t kDelayedCopyLines = 1000;

SCROLLINFO ScrollInfo(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

bool IsWordUnit(wchar_t unit) { return IsCharAlphaNumericW(unit) || unit == L'_'; }

std::size_t WordStartBefore(const std::wstring& line, std::size_t column) {
    while (column > 0 && !IsWordUnit(line[column - 1])) --column;
    while (column > 0 && IsWordUnit(line[column - 1])) --column;
    return column;
}

std::size_t WordEndAfter(const std::wstring& line, std::size_t column) {
    while (column < line.size() && !IsWordUnit(line[column])) ++column;
    while (column < line.size() && IsWordUnit(line[column])) ++column;
    return column;
}

// Where `text` ends once inserted at `from`.
TextPosition EndOfInserted(TextPosition from, std::wstring_view text) {
    const std::vector<std::wstring> lines = SplitLines(text);
    if (lines.size() == 1) return {from.line, from.column + lines.front().size()};
    return {from.line + lines.size() - 1, lines.back().size()};
}

}  // namespace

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
    : window_(window), heading_(std::move(heading)) {}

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
    lines_.clear();
    undoStack_.clear();
    redoStack_.clear();
    anchor_ = caret_ = {};
    topLine_ = 0;
    leftPixel_ = 0;
    widestLine_ = 0;
    updateScrollBars();
    InvalidateRect(window_, nullptr, TRUE);
}

void ColumnControl::appendLines(std::shared_ptr<const LineSource> lines) {
    lines_.append(std::move(lines));
    updateScrollBars();
    InvalidateRect(window_, nullptr, TRUE);
}

std::wstring ColumnControl::wholeText() const { return lines_.text({}, lines_.end()); }

int ColumnControl::lineHeight() const {
    HDC dc = GetDC(window_);
    const HGDIOBJ old =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
}

int ColumnControl::rowsInView() const {
    RECT client{};
    GetClientRect(window_, &client);
    return std::max(1, static_cast<int>(client.bottom) / lineHeight());
}

void ColumnControl::updateScrollBars() {
    const auto rows = static_cast<std::size_t>(rowsInView());
    const std::size_t lastTop = lines_.lineCount() > rows ? lines_.lineCount() - rows : 0;
    topLine_ = std::min(topLine_, lastTop);
    // Positions are 32-bit; a column holds far fewer lines than that.
    SCROLLINFO vertical = ScrollInfo(SIF_ALL | SIF_DISABLENOSCROLL);
    vertical.nMax = static_cast<int>(std::max<std::size_t>(lines_.lineCount(), 1) - 1);
    vertical.nPage = static_cast<UINT>(rows);
    vertical.nPos = static_cast<int>(topLine_);
    SetScrollInfo(window_, SB_VERT, &vertical, TRUE);

    RECT client{};
    GetClientRect(window_, &client);
    SCROLLINFO horizontal = ScrollInfo(SIF_ALL | SIF_DISABLENOSCROLL);
    horizontal.nMax = widestLine_ + 2 * kTextMargin;
    horizontal.nPage = static_cast<UINT>(std::max<LONG>(client.right, 1));
    leftPixel_ =
        std::clamp(leftPixel_, 0, std::max(0, horizontal.nMax - static_cast<int>(client.right)));
    horizontal.nPos = leftPixel_;
    SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
}

void ColumnControl::paint() {
    PAINTSTRUCT paintStruct;
    HDC target = BeginPaint(window_, &paintStruct);
    RECT client{};
    GetClientRect(window_, &client);
    // Drawn off screen first, so that scrolling a long column does not flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max<LONG>(client.right, 1),
                                            std::max<LONG>(client.bottom, 1));
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    FillRect(dc, &client, EditBackgroundBrush());
    const HGDIOBJ oldFont =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, skin::kText);
    SetBkMode(dc, TRANSPARENT);

    const int height = lineHeight();
    const TextPosition start = selectionStart();
    const TextPosition end = selectionEnd();
    const bool widthGrew = [&] {
        int widest = widestLine_;
        for (int row = 0; row * height < client.bottom; ++row) {
            const std::size_t index = topLine_ + static_cast<std::size_t>(row);
            if (index >= lines_.lineCount()) break;
            const std::wstring text = lines_.line(index);
            const LineLayout layout(dc, text);
            std::size_t selectedFrom = 0;
            std::size_t selectedTo = 0;
            if (hasSelection() && index >= start.line && index <= end.line) {
                selectedFrom = index == start.line ? start.column : 0;
                selectedTo = index == end.line ? end.column : text.size();
            }
            layout.draw(kTextMargin - leftPixel_, row * height, client, selectedFrom, selectedTo);
            widest = std::max(widest, layout.width());
        }
        const bool grew = widest > widestLine_;
        widestLine_ = widest;
        return grew;
    }();

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(window_, &paintStruct);
    if (widthGrew) updateScrollBars();
}

void ColumnControl::placeCaret() {
    if (GetFocus() != window_) return;
    const int height = lineHeight();
    const int row = static_cast<int>(static_cast<std::ptrdiff_t>(caret_.line) -
                                     static_cast<std::ptrdiff_t>(topLine_));
    HDC dc = GetDC(window_);
    const HGDIOBJ old =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const int x = LineLayout(dc, lines_.line(caret_.line)).caretX(caret_.column);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    SetCaretPos(kTextMargin - leftPixel_ + x, row * height);
}

void ColumnControl::scrollToCaret() {
    const auto rows = static_cast<std::size_t>(rowsInView());
    if (caret_.line < topLine_) topLine_ = caret_.line;
    if (caret_.line >= topLine_ + rows) topLine_ = caret_.line + 1 - rows;
    HDC dc = GetDC(window_);
    const HGDIOBJ old =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const int x = LineLayout(dc, lines_.line(caret_.line)).caretX(caret_.column);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    RECT client{};
    GetClientRect(window_, &client);
    widestLine_ = std::max(widestLine_, x);
    if (x < leftPixel_) leftPixel_ = x;
    if (x + 2 * kTextMargin > leftPixel_ + client.right)
        leftPixel_ = x + 2 * kTextMargin - client.right;
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
}

void ColumnControl::scrollVertically(WORD request) {
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(window_, SB_VERT, &info);
    const auto rows = static_cast<std::ptrdiff_t>(rowsInView());
    auto top = static_cast<std::ptrdiff_t>(topLine_);
    switch (request) {
        case SB_LINEUP:
            top -= 1;
            break;
        case SB_LINEDOWN:
            top += 1;
            break;
        case SB_PAGEUP:
            top -= rows;
            break;
        case SB_PAGEDOWN:
            top += rows;
            break;
        case SB_TOP:
            top = 0;
            break;
        case SB_BOTTOM:
            top = static_cast<std::ptrdiff_t>(lines_.lineCount());
            break;
        // The 32-bit position; the message's own is 16 bits.
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            top = info.nTrackPos;
            break;
        default:
            return;
    }
    topLine_ = static_cast<std::size_t>(std::max<std::ptrdiff_t>(top, 0));
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
}

void ColumnControl::scrollHorizontally(WORD request) {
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

TextPosition ColumnControl::positionAtPoint(POINT point) const {
    if (lines_.lineCount() == 0) return {};
    const int row = std::max(0, static_cast<int>(point.y) / lineHeight());
    const std::size_t line =
        std::min(topLine_ + static_cast<std::size_t>(row), lines_.lineCount() - 1);
    HDC dc = GetDC(window_);
    const HGDIOBJ old =
        SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const std::size_t column =
        LineLayout(dc, lines_.line(line)).columnAt(point.x - kTextMargin + leftPixel_);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return {line, column};
}

void ColumnControl::setSelection(TextPosition anchor, TextPosition caret) {
    anchor_ = lines_.clamped(anchor);
    caret_ = lines_.clamped(caret);
    scrollToCaret();
}

TextPosition ColumnControl::moved(ColumnCommand command) const {
    const std::wstring line = lines_.line(caret_.line);
    const std::size_t rows = static_cast<std::size_t>(rowsInView());
    const std::size_t lastLine = lines_.lineCount() > 0 ? lines_.lineCount() - 1 : 0;
    TextPosition to = caret_;
    switch (command) {
        case ColumnCommand::CharacterLeft:
            if (to.column > 0) {
                --to.column;
                // A surrogate pair is one character.
                if (to.column > 0 && IS_LOW_SURROGATE(line[to.column]) &&
                    IS_HIGH_SURROGATE(line[to.column - 1])) {
                    --to.column;
                }
            } else if (to.line > 0) {
                to = {to.line - 1, lines_.line(to.line - 1).size()};
            }
            break;
        case ColumnCommand::CharacterRight:
            if (to.column < line.size()) {
                ++to.column;
                if (to.column < line.size() && IS_LOW_SURROGATE(line[to.column]) &&
                    IS_HIGH_SURROGATE(line[to.column - 1])) {
                    ++to.column;
                }
            } else if (to.line < lastLine) {
                to = {to.line + 1, 0};
            }
            break;
        case ColumnCommand::WordLeft:
            if (to.column == 0 && to.line > 0)
                return {to.line - 1, lines_.line(to.line - 1).size()};
            to.column = WordStartBefore(line, to.column);
            break;
        case ColumnCommand::WordRight:
            if (to.column == line.size() && to.line < lastLine) return {to.line + 1, 0};
            to.column = WordEndAfter(line, to.column);
            break;
        case ColumnCommand::RowUp:
            to.line = to.line > 0 ? to.line - 1 : 0;
            break;
        case ColumnCommand::RowDown:
            to.line = std::min(to.line + 1, lastLine);
            break;
        case ColumnCommand::RowStart:
            to.column = 0;
            break;
        case ColumnCommand::RowEnd:
            to.column = line.size();
            break;
        case ColumnCommand::PageUp:
            to.line = to.line > rows ? to.line - rows : 0;
            break;
        case ColumnCommand::PageDown:
            to.line = std::min(to.line + rows, lastLine);
            break;
        case ColumnCommand::TextStart:
            return {};
        case ColumnCommand::TextEnd:
            return lines_.end();
        default:
            break;
    }
    return lines_.clamped(to);
}

void ColumnControl::run(ColumnCommand command, bool select) {
    switch (command) {
        case ColumnCommand::None:
            return;
        case ColumnCommand::SelectAll:
            return setSelection({}, lines_.end());
        case ColumnCommand::Copy:
            if (hasSelection()) copy(selectionStart(), selectionEnd());
            return;
        case ColumnCommand::Cut:
            if (!hasSelection()) return;
            copy(selectionStart(), selectionEnd());
            return replaceSelection({});
        case ColumnCommand::Paste:
            return paste();
        case ColumnCommand::DeleteBackward:
        case ColumnCommand::DeleteWordBackward:
            if (!hasSelection()) {
                anchor_ = caret_;
                caret_ =
                    moved(command == ColumnCommand::DeleteBackward ? ColumnCommand::CharacterLeft
                                                                   : ColumnCommand::WordLeft);
            }
            return replaceSelection({});
        case ColumnCommand::DeleteForward:
        case ColumnCommand::DeleteWordForward:
            if (!hasSelection()) {
                anchor_ = caret_;
                caret_ =
                    moved(command == ColumnCommand::DeleteForward ? ColumnCommand::CharacterRight
                                                                  : ColumnCommand::WordRight);
            }
            return replaceSelection({});
        case ColumnCommand::SplitLine:
            return replaceSelection(L"\r\n");
        case ColumnCommand::Undo:
            return undo();
        case ColumnCommand::Redo:
            return redo();
        default:
            break;
    }
    // A move without Shift drops the selection, as the Qt column does: to its edge for a step
    // left or right.
    TextPosition to = moved(command);
    if (!select && hasSelection() && command == ColumnCommand::CharacterLeft) to = selectionStart();
    if (!select && hasSelection() && command == ColumnCommand::CharacterRight) to = selectionEnd();
    setSelection(select ? anchor_ : to, to);
}

void ColumnControl::runKey(UINT key) {
    const KeyCommand command = CommandForKey(key, HeldModifiers());
    run(command.command, command.select);
}

void ColumnControl::replaceSelection(std::wstring_view text) {
    applyEdit(selectionStart(), selectionEnd(), text, true);
}

void ColumnControl::applyEdit(TextPosition from, TextPosition to, std::wstring_view text,
                              bool recorded) {
    if (from == to && text.empty()) return;
    Edit edit{from, lines_.text(from, to), std::wstring(text)};
    const TextPosition end = lines_.replace(from, to, text);
    if (recorded) {
        undoStack_.push_back(std::move(edit));
        redoStack_.clear();
    }
    anchor_ = caret_ = end;
    scrollToCaret();
}

void ColumnControl::undo() {
    if (undoStack_.empty()) return;
    Edit edit = std::move(undoStack_.back());
    undoStack_.pop_back();
    applyEdit(edit.from, EndOfInserted(edit.from, edit.inserted), edit.removed, false);
    redoStack_.push_back(std::move(edit));
}

void ColumnControl::redo() {
    if (redoStack_.empty()) return;
    Edit edit = std::move(redoStack_.back());
    redoStack_.pop_back();
    applyEdit(edit.from, EndOfInserted(edit.from, edit.removed), edit.inserted, false);
    undoStack_.push_back(std::move(edit));
}

void ColumnControl::copy(TextPosition from, TextPosition to) {
    if (to.line - from.line < kDelayedCopyLines) {
        SetClipboardText(window_, lines_.text(from, to));
        return;
    }
    // The lines are shared with the listing, so keeping them costs little; the text is made
    // only when a program asks for it.
    if (!OpenClipboard(window_)) return;
    EmptyClipboard();
    pendingCopy_ = PendingCopy{lines_, from, to};
    SetClipboardData(CF_UNICODETEXT, nullptr);
    CloseClipboard();
}

void ColumnControl::copyAll() {
    if (lines_.lineCount() > 0) copy({}, lines_.end());
}

void ColumnControl::renderPendingCopy() {
    if (!pendingCopy_) return;
    const PendingCopy& pending = *pendingCopy_;
    HGLOBAL memory = UnicodeTextMemory(pending.lines.text(pending.from, pending.to));
    if (memory != nullptr && SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        GlobalFree(memory);
}

void ColumnControl::paste() {
    if (const std::optional<std::wstring> text = ClipboardText(window_)) replaceSelection(*text);
}

void ColumnControl::showContextMenu(POINT screenPoint) {
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        // From the keyboard: at the caret.
        GetCaretPos(&screenPoint);
        ClientToScreen(window_, &screenPoint);
    }
    HMENU menu = CreatePopupMenu();
    const auto add = [menu](UINT id, const wchar_t* caption, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
    };
    const bool allSelected = selectionStart() == TextPosition{} && selectionEnd() == lines_.end();
    add(kMenuUndo, L"撤销\tCtrl+Z", !undoStack_.empty());
    add(kMenuRedo, L"重做\tCtrl+Y", !redoStack_.empty());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kMenuCut, L"剪切\tCtrl+X", hasSelection());
    add(kMenuCopy, L"复制\tCtrl+C", hasSelection());
    add(kMenuPaste, L"粘贴\tCtrl+V", IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE);
    add(kMenuDelete, L"删除\tDel", hasSelection());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kMenuSelectAll, L"全选\tCtrl+A", lines_.lineCount() > 0 && !allSelected);
    if (lines_.lineCount() > 0) add(kMenuCopyAll, L"复制全部", true);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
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

LRESULT ColumnControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            updateScrollBars();
            return 0;
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            updateScrollBars();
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
        case WM_MOUSEWHEEL: {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            const auto lines = static_cast<std::ptrdiff_t>(notches) * kWheelLines;
            topLine_ = static_cast<std::size_t>(
                std::max<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(topLine_) - lines, 0));
            updateScrollBars();
            InvalidateRect(window_, nullptr, FALSE);
            placeCaret();
            return 0;
        }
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
            const TextPosition at = positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            setSelection((wParam & MK_SHIFT) != 0 ? anchor_ : at, at);
            SetCapture(window_);
            selectingWithMouse_ = true;
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            const TextPosition at = positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            const std::wstring line = lines_.line(at.line);
            setSelection({at.line, WordStartBefore(line, std::min(at.column + 1, line.size()))},
                         {at.line, WordEndAfter(line, at.column)});
            return 0;
        }
        case WM_MOUSEMOVE:
            if (selectingWithMouse_) {
                setSelection(anchor_,
                             positionAtPoint({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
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
            runKey(static_cast<UINT>(wParam));
            return 0;
        case WM_CHAR: {
            const auto unit = static_cast<wchar_t>(wParam);
            // Control characters come with the keys of the table, which handled them already.
            if (unit < L' ' || unit == 0x7F) return 0;
            if ((HeldModifiers() & kCtrl) != 0 && (HeldModifiers() & kAlt) == 0) return 0;
            replaceSelection(std::wstring_view(&unit, 1));
            return 0;
        }
        case WM_IME_STARTCOMPOSITION:
            placeCompositionWindow();
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kMenuUndo:
                    undo();
                    break;
                case kMenuRedo:
                    redo();
                    break;
                case kMenuCut:
                    run(ColumnCommand::Cut, false);
                    break;
                case kMenuCopy:
                    run(ColumnCommand::Copy, false);
                    break;
                case kMenuPaste:
                    paste();
                    break;
                case kMenuDelete:
                    replaceSelection({});
                    break;
                case kMenuSelectAll:
                    run(ColumnCommand::SelectAll, false);
                    break;
                case kMenuCopyAll:
                    copyAll();
                    break;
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
            return static_cast<LRESULT>(lines_.length());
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
            if (lParam != 0) applyEdit({}, {}, reinterpret_cast<const wchar_t*>(lParam), false);
            setSelection({}, {});
            return TRUE;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(std::max<std::size_t>(lines_.lineCount(), 1));
        case EM_GETSEL: {
            const auto start = static_cast<DWORD>(lines_.offsetOf(selectionStart()));
            const auto end = static_cast<DWORD>(lines_.offsetOf(selectionEnd()));
            if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
            return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
        }
        case EM_SETSEL: {
            // As in an EDIT: a start of -1 drops the selection, an end of -1 is the text's end.
            const auto start = static_cast<std::ptrdiff_t>(static_cast<int>(wParam));
            const auto end = static_cast<std::ptrdiff_t>(static_cast<int>(lParam));
            if (start < 0) return setSelection(caret_, caret_), 0;
            const TextPosition to =
                end < 0 ? lines_.end() : lines_.positionAt(static_cast<std::uint64_t>(end));
            setSelection(lines_.positionAt(static_cast<std::uint64_t>(start)), to);
            return 0;
        }
        case EM_REPLACESEL:
            if (lParam != 0) {
                applyEdit(selectionStart(), selectionEnd(),
                          reinterpret_cast<const wchar_t*>(lParam), wParam != 0);
            }
            return 0;
        case EM_CANUNDO:
            return undoStack_.empty() ? FALSE : TRUE;
        case EM_UNDO:
        case WM_UNDO:
            undo();
            return TRUE;
        case WM_COPY:
            run(ColumnCommand::Copy, false);
            return 0;
        case WM_CUT:
            run(ColumnCommand::Cut, false);
            return 0;
        case WM_PASTE:
            paste();
            return 0;
        case WM_CLEAR:
            replaceSelection({});
            return 0;
        case WM_GETOBJECT:
            return AnswerAccessibleObject(window_, wParam, lParam);
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kobrana::win32
