// The column's scrolling: the viewport fitted to the client area, both scroll bars set from it,
// their requests and the wheel's, and the caret kept in view.
// These headers need the types of <windows.h> first.
// clang-format off
#include <windows.h>
#include <windowsx.h>
// clang-format on

#include <algorithm>
#include <cmath>

#include "win32/column_control.h"
#include "win32/scroll_info.h"

namespace kobrana::win32 {
namespace {

using column::TextIndex;
using column::TextPosition;

constexpr int kWheelRows = 3;

}  // namespace

void ColumnControl::fitViewportToClient() {
    RECT client{};
    GetClientRect(window_, &client);
    // Lines wrap at the width between the margins; rows count down from the top.
    viewport_.setSize(static_cast<double>(client.right) - 2 * kTextMargin,
                      static_cast<double>(client.bottom));
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

void ColumnControl::updateScrollBars() {
    // A bar's end shows its last page: the position's maximum is the last line a top may be, or
    // the farthest the text may be scrolled across. Positions are 32-bit; a column holds far
    // fewer lines than that.
    const column::ColumnViewport::Bar down = viewport_.verticalBar();
    setBar(SB_VERT, {static_cast<int>(down.maximum + down.page - 1), static_cast<UINT>(down.page),
                     static_cast<int>(down.position)});
    RECT client{};
    GetClientRect(window_, &client);
    const auto page = static_cast<UINT>(std::max<LONG>(client.right, 1));
    const column::ColumnViewport::Bar across = viewport_.horizontalBar();
    setBar(SB_HORZ, {static_cast<int>(across.maximum) + static_cast<int>(page) - 1, page,
                     static_cast<int>(across.position)});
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

void ColumnControl::showViewport() {
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
}

void ColumnControl::setWrapsLines(bool wraps) {
    if (wraps == wrapsLines()) return;
    viewport_.setWrapsLines(wraps);
    scrollToCaret();
}

void ColumnControl::scrollVertically(WORD request) {
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(window_, SB_VERT, &info);
    const long long rows = viewport_.rowsInView();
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
            return setTop(viewport_.lastTop());
        // The 32-bit position; the message's own is 16 bits.
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            viewport_.scrollToBarLine(info.nTrackPos);
            return showViewport();
        default:
            return;
    }
}

void ColumnControl::scrollHorizontally(WORD request) {
    if (wrapsLines()) return;
    SCROLLINFO info = ScrollInfo(SIF_ALL);
    GetScrollInfo(window_, SB_HORZ, &info);
    const double left = viewport_.left();
    const int step = lineHeight_;
    switch (request) {
        case SB_LINELEFT:
            viewport_.setLeft(left - step);
            break;
        case SB_LINERIGHT:
            viewport_.setLeft(left + step);
            break;
        case SB_PAGELEFT:
            viewport_.setLeft(left - info.nPage);
            break;
        case SB_PAGERIGHT:
            viewport_.setLeft(left + info.nPage);
            break;
        case SB_LEFT:
            viewport_.setLeft(0);
            break;
        case SB_RIGHT:
            viewport_.setLeft(info.nMax);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            viewport_.setLeft(info.nTrackPos);
            break;
        default:
            return;
    }
    showViewport();
}

void ColumnControl::scrollBy(long long rows) {
    viewport_.scrollRows(rows);
    showViewport();
}

void ColumnControl::setTop(ScreenRow top) {
    viewport_.setTop(top);
    showViewport();
}

void ColumnControl::scrollLineIntoView(TextIndex line, bool atTop) {
    setTop(atTop ? ScreenRow{line, 0}
                 : viewport_.topShowingAtBottom({line, viewport_.rowCount(line) - 1}));
}

void ColumnControl::scrollToCaret() {
    viewport_.ensureVisible(editor_.caret());
    showViewport();
}

void ColumnControl::placeCaret() {
    if (GetFocus() != window_) return;
    const TextPosition caret = editor_.caret();
    const std::optional<int> below = viewport_.rowsBelowTop(viewport_.rowOf(caret));
    // Off screen, the caret stands above the column where it is not seen.
    const int y = below ? *below * lineHeight_ : -2 * lineHeight_;
    const double x = kTextMargin - viewport_.left() + viewport_.xOf(caret);
    SetCaretPos(static_cast<int>(std::lround(x)), y);
}

std::optional<LRESULT> ColumnControl::answerScrolling(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_SIZE:
            // Lines wrap again at the new width.
            fitViewportToClient();
            return 0;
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
        default:
            return std::nullopt;
    }
}

}  // namespace kobrana::win32
