#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "column/column_editor.h"
#include "listing/line_source.h"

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
/// for its text and selection, and gives accessibility tools its heading as its name.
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

    /// For the find bar: the text as shown, the selection, and a match to select and show.
    const column::ColumnText& text() const { return editor_.text(); }
    column::TextPosition selectionStart() const { return editor_.selectionStart(); }
    column::TextPosition selectionEnd() const { return editor_.selectionEnd(); }
    void selectFound(column::TextPosition start, column::TextPosition end);

  private:
    // What a delayed copy hands over when the clipboard asks for it; the text shares the lines.
    struct PendingCopy {
        column::ColumnText text;
        column::TextPosition from, to;
    };

    ColumnControl(HWND window, std::wstring heading);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    void updateScrollBars();
    void scrollVertically(WORD request);
    void scrollHorizontally(WORD request);
    void scrollBy(long long rows);
    void scrollToCaret();
    void placeCaret();
    int rowsInView() const;
    int lineHeight() const;
    /// Measured when the font changes, as every step of the caret and every paint needs it.
    void measureLineHeight();
    HFONT font() const;
    int caretXIn(column::TextIndex line, column::TextIndex column) const;
    column::TextPosition positionAtPoint(POINT point) const;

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
    void steppingThroughHistory() override {}
    void steppedThroughHistory() override {}
    void caretOrSelectionMoved(column::CaretPlace before) override;

    // ColumnLayout: lines do not wrap, so each line is one row.
    column::TextIndex nextInLine(column::TextIndex line, column::TextIndex column,
                                 Step step) const override;
    column::TextIndex previousInLine(column::TextIndex line, column::TextIndex column,
                                     Step step) const override;
    bool readsRightToLeft(column::TextIndex) const override { return false; }
    Row rowAt(column::TextPosition position) const override;
    std::optional<column::TextPosition> rowsAway(column::TextPosition position, int rows,
                                                 double x) const override;
    double xOf(column::TextPosition position) const override;
    int pageRows() const override { return rowsInView(); }
    void scrollRows(int rows) override { scrollBy(rows); }

    HWND window_;
    std::wstring heading_;
    HFONT font_ = nullptr;
    int lineHeight_ = 1;
    column::ColumnEditor editor_{this};
    long long topLine_ = 0;
    int leftPixel_ = 0;
    int widestLine_ = 0;
    bool selectingWithMouse_ = false;
    std::optional<PendingCopy> pendingCopy_;
};

}  // namespace kobrana::win32
