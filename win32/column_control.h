#pragma once

#include <windows.h>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "column/column_editor.h"
#include "column/row_place.h"
#include "listing/command/line_source.h"
#include "win32/column_automation.h"
#include "win32/wrapped_line.h"

namespace kobrana::win32 {

inline constexpr wchar_t kColumnControlClass[] = L"KobranaColumn";

/// The id of the context menu's 复制全部, also taken as a WM_COMMAND by the column itself.
UINT CopyAllCommandId();

/// What a column tells its parent by WM_COMMAND, besides EN_CHANGE when its text changed: the
/// user asked to find text in it (Ctrl+F).
inline constexpr WORD kColumnFindAsked = 0x8001;

/// A column of the listing: the Win32 view of the column model. It lays out and paints only the
/// lines in view, with both scroll bars, turns the keyboard, the mouse and the input method into
/// the model's commands, and does the clipboard itself. It answers the EDIT control's messages
/// for its text and selection, and gives accessibility tools its heading as its name, through
/// MSAA and through a UI Automation element with the Text pattern.
///
/// Lines wrap at the width unless wrapping is turned off, and a wrapped line still counts as one
/// line: the vertical scroll bar counts lines, and the horizontal one moves lines that do not
/// wrap. 自动换行 in one column turns wrapping on or off in all the columns of its parent.
class ColumnControl final : private column::ColumnWatcher, private column::ColumnLayout {
  public:
    /// Creates the column as child `id` of `parent`, named `heading` for accessibility tools.
    static HWND Create(HWND parent, int id, const std::wstring& heading);
    /// The column behind `window`, or nullptr when `window` is no column.
    static ColumnControl* Of(HWND window);

    void clear();
    void appendLines(std::shared_ptr<const LineSource> lines);
    /// Lines shown; 0 when the column is empty.
    std::size_t lineCount() const;
    const std::wstring& heading() const { return heading_; }
    /// The text as an EDIT control gives it, lines joined by "\r\n".
    std::wstring wholeText() const;

    // What UI Automation and the find bar read and drive: the model, the layout its moves step
    // by, the lines in view and where text is drawn there, in client coordinates.
    const column::ColumnEditor& editor() const { return editor_; }
    const column::ColumnLayout& layout() const { return *this; }
    void select(column::TextPosition anchor, column::TextPosition caret) {
        editor_.setSelection(anchor, caret);
    }
    /// Selects a match and shows it, its end too when it is wider than the column.
    void selectFound(column::TextPosition start, column::TextPosition end);
    /// The first line in view and the one after the last.
    std::pair<column::TextIndex, column::TextIndex> linesInView() const;
    /// Where units [from, to) of `line` are drawn in view, one rectangle for each row they take
    /// there; `to` may lie past the line's end.
    std::vector<RECT> spanRects(column::TextIndex line, column::TextIndex from,
                                column::TextIndex to) const;
    /// The place nearest to `point`.
    column::TextPosition positionAtPoint(POINT point) const;
    /// Scrolls so that `line` starts at the top of the view, or ends at its bottom.
    void scrollLineIntoView(column::TextIndex line, bool atTop);
    /// The column's UI Automation element, with a reference for the caller.
    IRawElementProviderSimple* automationElement() { return automation_.element(); }
    /// Whether lines wrap at the column's width; they do at start.
    bool wrapsLines() const { return wrapsLines_; }
    void setWrapsLines(bool wraps);
    /// The context menu with the editing commands, enabled as they can act, in the ids that
    /// WM_COMMAND takes; the caller destroys it.
    HMENU createContextMenu() const;
    /// The first line on screen, and the row of it that stands at the top.
    column::TextIndex firstVisibleLine() const { return top_.line; }
    int firstVisibleRow() const { return top_.row; }
    /// Rows the line at `line` takes at the current width.
    int rowCount(column::TextIndex line) const;

  private:
    static constexpr int kTextMargin = 2;
    // Laid-out lines kept between paints: a few screens' worth.
    static constexpr std::size_t kCachedLayouts = 512;
    /// A row on screen: one of the rows a wrapped line takes.
    using ScreenRow = column::RowPlace;
    /// What a scroll bar was last told, so that it is redrawn only when that changes.
    struct BarState {
        int maximum = 0;
        UINT page = 0;
        int position = 0;
        bool operator==(const BarState&) const = default;
    };
    // What a delayed copy hands over when the clipboard asks for it; the text shares the lines.
    struct PendingCopy {
        column::ColumnText text;
        column::TextPosition from, to;
    };

    ColumnControl(HWND window, std::wstring heading);
    ~ColumnControl();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    /// Sizes the canvas for a client area of `width` × `height`.
    void sizeCanvas(HDC target, int width, int height);
    void updateScrollBars();
    void setBar(int bar, BarState state);
    /// The rows of some lines may have changed: the last screen is worked out again.
    void rowsChanged();
    void scrollVertically(WORD request);
    void scrollHorizontally(WORD request);
    void scrollBy(long long rows);
    void setTop(ScreenRow top);
    void scrollToCaret();
    void placeCaret();
    int rowsInView() const;
    int lineHeight() const;
    /// Measured when the font changes, as every step of the caret and every paint needs it.
    void measureLineHeight();
    HFONT font() const;

    // Rows: how the lines wrap at the width, laid out only for the lines asked about.
    const WrappedLine& layoutOf(column::TextIndex line) const;
    /// Between steps that hold no layout, so that none is dropped while in use.
    void trimLayouts() const;
    std::optional<int> wrapWidth() const;
    ScreenRow rowOf(column::TextPosition position) const;
    bool nextRow(ScreenRow& row) const;
    bool previousRow(ScreenRow& row) const;
    /// The top row of the last screen, which shows the last row at its bottom.
    ScreenRow lastTop() const;
    /// The top row of a screen whose last row is `bottom`, or the first row when less fills it.
    ScreenRow topShowingAtBottom(ScreenRow bottom) const;
    /// How many rows below the top `row` stands, when it is on screen.
    std::optional<int> rowsBelowTop(ScreenRow row) const;
    /// Calls `visit(row, layout, y)` for each row on screen, from the top.
    template <typename Visit>
    void forEachVisibleRow(Visit visit) const;

    /// Turns wrapping on or off in this column and the other columns of its parent.
    void wrapSiblingColumns(bool wraps);
    void pressKey(UINT key);
    void runCommand(column::ColumnCommand command, bool select);
    void tellParent(WORD notification) const;
    void copy(column::TextPosition from, column::TextPosition to);
    void paste();
    void renderPendingCopy();
    void showContextMenu(POINT screenPoint);
    void placeCompositionWindow();

    // The EDIT control's offsets count each line break as two units, "\r\n".
    std::uint64_t editOffsetOf(column::TextPosition position) const;
    column::TextPosition positionAtEditOffset(std::uint64_t offset) const;

    // ColumnWatcher
    void replacing(column::TextPosition, column::TextPosition, std::u16string_view) override {}
    void replaced(column::TextPosition from, column::TextPosition to, std::u16string_view inserted,
                  column::TextIndex linesBefore) override;
    void steppingThroughHistory() override;
    void steppedThroughHistory() override;
    void caretOrSelectionMoved(column::CaretPlace before) override;

    // ColumnLayout
    bool readsRightToLeft(column::TextIndex) const override { return false; }
    Row rowAt(column::TextPosition position) const override;
    std::optional<column::TextPosition> rowsAway(column::TextPosition position, int rows,
                                                 double x) const override;
    double xOf(column::TextPosition position) const override;
    // A page keeps one row of the screen before it in view, as on Linux.
    int pageRows() const override { return std::max(1, rowsInView() - 1); }
    void scrollRows(int rows) override { scrollBy(rows); }

    HWND window_;
    std::wstring heading_;
    HFONT font_ = nullptr;
    int lineHeight_ = 1;
    // Lines are shaped and drawn off screen on this one context, so that their layouts live
    // from one paint to the next.
    HDC canvas_ = nullptr;
    HBITMAP canvasBitmap_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    SIZE canvasSize_{};
    column::ColumnEditor editor_{this};
    ScreenRow top_;
    mutable std::unordered_map<column::TextIndex, std::unique_ptr<WrappedLine>> layouts_;
    mutable std::optional<ScreenRow> lastTop_;
    // What the text looked like before a step of the history, to lay out only what it changed.
    std::optional<column::ColumnText> beforeStep_;
    std::optional<BarState> bars_[2];
    bool wrapsLines_ = true;
    int layoutWidth_ = 0;
    int leftPixel_ = 0;
    int widestLine_ = 0;
    bool selectingWithMouse_ = false;
    std::optional<PendingCopy> pendingCopy_;
    ColumnAutomationHost automation_{window_, *this};
};

}  // namespace kobrana::win32
