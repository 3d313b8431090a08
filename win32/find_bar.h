#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "column/find_session.h"
#include "form/find_bar_policy.h"

namespace kobrana::win32 {

class ColumnControl;

/// The small bar under the columns that finds text in one of them: a field, 上一个 and 下一个,
/// the case box 区分大小写, the count of matches and a close button. It finds as the user types,
/// from the caret; Return or F3 goes to the next match, Shift with either to the one before, and
/// Esc closes the bar. The count of a long column is made a slice at a time on a timer, so the
/// window never waits for it. It lives as long as its window.
class FindBar : public form::FindBarCommands {
  public:
    /// Creates the bar, hidden, as child `id` of `parent`; `shownOrHidden` makes room for it.
    static FindBar& Create(HWND parent, int id, std::function<void()> shownOrHidden);
    static FindBar* Of(HWND window);

    HWND window() const { return window_; }
    /// The bar's height at `dpi`.
    static int Height(UINT dpi);

    /// Shows the bar for `column`, with the field's text selected, ready to type over.
    void openFor(HWND column);
    void closeBar() override;
    void findNext() override;
    void findPrevious() override;
    /// The text of `column` changed: what the count and the match stood for may be gone.
    void columnChanged(HWND column);

    /// The text the count shows: "第 3 个，共 120 个", "未找到", or empty.
    std::wstring countText() const;
    /// True while the count is still being made.
    bool counting() const;
    /// Whether the field shows that nothing was found.
    bool showsNotFound() const { return session_.notFound(); }

  private:
    FindBar(HWND window, std::function<void()> shownOrHidden);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR bar);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void layout();
    bool pressKeyInField(UINT key);

    void find(column::FindDirection direction);
    void countSome();
    void forgetMatch();
    ColumnControl* column() const;

    HWND window_;
    HWND field_ = nullptr;
    HWND previous_ = nullptr;
    HWND next_ = nullptr;
    HWND matchCase_ = nullptr;
    HWND count_ = nullptr;
    HWND close_ = nullptr;
    std::function<void()> shownOrHidden_;
    HWND column_ = nullptr;
    column::FindSession session_;
    bool counting_ = false;
};

}  // namespace kobrana::win32
