#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listing/line_source.h"
#include "win32/column_key_table.h"
#include "win32/column_lines.h"

namespace kobrana::win32 {

inline constexpr wchar_t kColumnControlClass[] = L"KobranaColumn";

/// Context menu commands of a column, also sent as WM_COMMAND to the column itself.
enum ColumnMenuId : UINT {
    kMenuUndo = 1,
    kMenuRedo,
    kMenuCut,
    kMenuCopy,
    kMenuPaste,
    kMenuDelete,
    kMenuSelectAll,
    kMenuCopyAll
};

/// A column of the listing: an editable multi-line text over the listing's lines that lays out
/// and paints only the lines in view, with both scroll bars. It answers the EDIT control's
/// messages for its text and selection, and gives accessibility tools its heading as its name.
class ColumnControl {
  public:
    /// Creates the column as child `id` of `parent`, named `heading` for accessibility tools.
    static HWND Create(HWND parent, int id, const std::wstring& heading);
    /// The column behind `window`, or nullptr when `window` is no column.
    static ColumnControl* Of(HWND window);

    void clear();
    void appendLines(std::shared_ptr<const LineSource> lines);
    std::size_t lineCount() const { return lines_.lineCount(); }
    const std::wstring& heading() const { return heading_; }
    std::wstring wholeText() const;

    /// Copies the whole column, as 复制全部 does.
    void copyAll();

  private:
    struct Edit {
        TextPosition from;
        std::wstring removed;
        std::wstring inserted;
    };
    // What a delayed copy hands over when the clipboard asks for it.
    struct PendingCopy {
        ColumnLines lines;
        TextPosition from, to;
    };

    ColumnControl(HWND window, std::wstring heading);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    void updateScrollBars();
    void scrollVertically(WORD request);
    void scrollHorizontally(WORD request);
    void scrollToCaret();
    void placeCaret();
    int rowsInView() const;
    int lineHeight() const;
    TextPosition positionAtPoint(POINT point) const;

    void runKey(UINT key);
    void run(ColumnCommand command, bool select);
    TextPosition moved(ColumnCommand command) const;
    void setSelection(TextPosition anchor, TextPosition caret);
    bool hasSelection() const { return anchor_ != caret_; }
    TextPosition selectionStart() const { return std::min(anchor_, caret_); }
    TextPosition selectionEnd() const { return std::max(anchor_, caret_); }
    void replaceSelection(std::wstring_view text);
    void applyEdit(TextPosition from, TextPosition to, std::wstring_view text, bool recorded);
    void undo();
    void redo();
    void copy(TextPosition from, TextPosition to);
    void paste();
    void renderPendingCopy();
    void showContextMenu(POINT screenPoint);
    void placeCompositionWindow();

    HWND window_;
    std::wstring heading_;
    HFONT font_ = nullptr;
    ColumnLines lines_;
    TextPosition anchor_, caret_;
    std::size_t topLine_ = 0;
    int leftPixel_ = 0;
    int widestLine_ = 0;
    bool selectingWithMouse_ = false;
    std::vector<Edit> undoStack_, redoStack_;
    std::optional<PendingCopy> pendingCopy_;
};

}  // namespace kobrana::win32
