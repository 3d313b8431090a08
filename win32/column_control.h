#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "column/column_editor.h"
#include "column/column_viewport.h"
#include "listing/command/line_source.h"
#include "win32/column_automation.h"
#include "win32/uniscribe_shaper.h"

namespace kobrana::win32 {

inline constexpr wchar_t kColumnControlClass[] = L"KobranaColumn";

/// The id of the context menu's 复制全部, also taken as a WM_COMMAND by the column itself.
UINT CopyAllCommandId();

/// What a column tells its parent by WM_COMMAND, besides EN_CHANGE when its text changed: the
/// user asked to find text in it (Ctrl+F), or to save all the columns in one table
/// (全部保存为 CSV…, Ctrl+Shift+S).
inline constexpr WORD kColumnFindAsked = 0x8001;
inline constexpr WORD kColumnSaveAllAsked = 0x8002;

/// A column of the listing: the Win32 view of the column model and its viewport. It shapes and
/// paints the rows in view, each line a left-to-right paragraph, sets both scroll bars from the
/// viewport, turns the keyboard, the mouse and the input method into the model's commands, and
/// does the clipboard itself. It answers the EDIT control's messages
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
    /// While a listing is still being written into it, the column is only read.
    void setReadOnly(bool readOnly) { editor_.setReadOnly(readOnly); }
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
    bool wrapsLines() const { return viewport_.wrapsLines(); }
    void setWrapsLines(bool wraps);
    /// The context menu with the editing commands, enabled as they can act, in the ids that
    /// WM_COMMAND takes; the caller destroys it.
    HMENU createContextMenu() const;
    /// The first line on screen, and the row of it that stands at the top.
    column::TextIndex firstVisibleLine() const { return viewport_.top().line; }
    int firstVisibleRow() const { return viewport_.top().row; }
    /// Rows the line at `line` takes at the current width.
    int rowCount(column::TextIndex line) const;

  private:
    static constexpr int kTextMargin = 2;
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
    /// Hands `message` to the part that answers it: the EDIT messages, input, or scrolling.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Each answers the messages of its concern, and nothing for the others.
    std::optional<LRESULT> answerEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> answerInput(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> answerScrolling(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    /// Sizes the canvas for a client area of `width` × `height`.
    void sizeCanvas(HDC target, int width, int height);
    void setFont(HFONT font, bool redraw);
    HFONT font() const;
    /// Measured when the font changes, as every step of the caret and every paint needs it.
    void measureLineHeight();

    // Scrolling: the viewport's top and scroll across, shown in the bars.
    void fitViewportToClient();
    void updateScrollBars();
    void setBar(int bar, BarState state);
    /// Shows what the viewport now shows: its bars, its text, the caret.
    void showViewport();
    void scrollVertically(WORD request);
    void scrollHorizontally(WORD request);
    void scrollBy(long long rows);
    void setTop(ScreenRow top);
    void scrollToCaret();
    void placeCaret();

    /// Turns wrapping on or off in this column and the other columns of its parent.
    void wrapSiblingColumns(bool wraps);
    void pressKey(UINT key);
    void typeCharacter(char16_t unit);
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
    Row rowAt(column::TextPosition position) const override { return viewport_.rowAt(position); }
    std::optional<column::TextPosition> rowsAway(column::TextPosition position, int rows,
                                                 double x) const override {
        return viewport_.rowsAway(position, rows, x);
    }
    double xOf(column::TextPosition position) const override { return viewport_.xOf(position); }
    int pageRows() const override { return viewport_.pageRows(); }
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
    UniscribeShaper shaper_{canvas_, lineHeight_};
    column::ColumnViewport viewport_{editor_.text(), shaper_};
    // What the text looked like before a step of the history, to lay out only what it changed.
    std::optional<column::ColumnText> beforeStep_;
    std::optional<BarState> bars_[2];
    bool selectingWithMouse_ = false;
    std::optional<PendingCopy> pendingCopy_;
    ColumnAutomationHost automation_{window_, *this};
};

}  // namespace kobrana::win32
