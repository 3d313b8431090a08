/*
 * Carries one listing run on the window's own thread: a nested message loop keeps the form
 * painting while the run works, and the run reaches controls, columns and status panels through
 * the overrides further down. run() publishes the run in run_, which update(), stop() and
 * closeDuringRun() test, so outside a run they do nothing. Key and client-area mouse input is held
 * back unless it is for a live control; other messages are dispatched as usual.
 */
#include "win32/form_listing_window.h"

#include <utility>

#include "form/run_policy.h"
#include "win32/column_control.h"
#include "win32/main_form.h"
#include "win32/status_panels.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

bool IsKeyboard(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// WM_MOUSEMOVE and the non-client mouse messages lie outside this range, so the cursor still
// follows the mouse and the window's frame still answers during a run.
bool IsClientMouseInput(UINT message) {
    return (message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST) || message == WM_CONTEXTMENU;
}

// Keys reach a window that has lost its focus to a greyed control as system keys.
bool IsEscape(const MSG& message) {
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) &&
           message.wParam == VK_ESCAPE;
}

bool IsChecked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

}  // namespace

bool FormListingWindow::run() {
    form::ListingRun run(*this);
    // Messages dispatched by the loop come back into this object and find the run here. The
    // pointer must be cleared again before `run` leaves its scope.
    run_ = &run;
    setColumnsReadOnly(true);
    SetTimer(form_.Form1, kRunTimer, static_cast<UINT>(form::kRunTickInterval.count()), nullptr);
    // Every message is handled as it comes: a repaint, a stop, a screen reader's question.
    while (!run.ended() && handleMessageDuringRun()) {
    }
    // KillTimer leaves a WM_TIMER that is already queued; update() does nothing with a late one,
    // because run_ is null by then.
    KillTimer(form_.Form1, kRunTimer);
    run_ = nullptr;
    setColumnsReadOnly(false);
    return run.finish();
}

bool FormListingWindow::handleMessageDuringRun() {
    MSG message;
    // No window is given as a filter, so messages for child controls and for other windows of this
    // thread are taken too.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        // For the main loop, once the run is over.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    // Tested before dispatch, so Esc stops the run whichever control has the focus, and the
    // control does not see the key press.
    if (IsEscape(message)) {
        stop();
        return true;
    }
    const bool input = IsKeyboard(message.message) || IsClientMouseInput(message.message);
    // Input that is dropped counts as handled: true keeps the loop going.
    if (input && !isForLiveControl(message.hwnd)) return true;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

// Climbs from the window the input is for, since a live control may have child windows that
// receive it instead. The climb ends at the form, so a click on the form's bare client area is not
// live.
bool FormListingWindow::isForLiveControl(HWND window) const {
    for (; window != nullptr && window != form_.Form1; window = GetParent(window)) {
        for (const std::string_view name : form::kLiveDuringRun) {
            if (control(name) == window) return true;
        }
    }
    return false;
}

void FormListingWindow::update() {
    if (run_ != nullptr) run_->update();
}

void FormListingWindow::stop() {
    if (run_ != nullptr) run_->stop();
}

void FormListingWindow::closeDuringRun() {
    if (run_ == nullptr) return;
    if (run_->close() == form::ListingRun::CloseAnswer::EndProgram) form::EndProgramNow();
    // GetMessageW blocks on an empty queue; without this the ended run would be noticed only when
    // some other message came.
    wake();  // the run has ended: the loop looks once more
}

form::RunInputs FormListingWindow::runInputs() const {
    // One unit more than the text, for the terminator; c_str() below cuts the string there, so an
    // empty box gives an empty mask.
    std::wstring mask(static_cast<std::size_t>(GetWindowTextLengthW(form_.ComboBox_F)) + 1, L'\0');
    GetWindowTextW(form_.ComboBox_F, mask.data(), static_cast<int>(mask.size()));
    return {
        .directory = Narrow(SelectedDir),
        .mask = Narrow(mask.c_str()),
        .includeSubdirectories = IsChecked(form_.CheckBox_ZiMuLu),
        .numberLines = IsChecked(form_.CheckBox_shuziqianzhui),
        .relativePaths = IsChecked(form_.CheckBox_xiangduilujing),
    };
}

HWND FormListingWindow::control(std::string_view name) const { return form_.control(name); }

void FormListingWindow::setEnabled(std::string_view control, bool enabled) {
    // The parameter hides the method of the same name, hence `this->`. A name whose control has no
    // window is passed over.
    if (const HWND window = this->control(control)) EnableWindow(window, enabled ? TRUE : FALSE);
}

bool FormListingWindow::isEnabled(std::string_view control) const {
    const HWND window = this->control(control);
    return window != nullptr && IsWindowEnabled(window);
}

// The focus may be on an inner window, such as the edit field of a drop-down, so this climbs until
// a named control is met. Empty when the focus is in none of them.
std::string FormListingWindow::focusedControl() const {
    for (HWND window = GetFocus(); window != nullptr && window != form_.Form1;
         window = GetParent(window)) {
        for (const std::string_view name : form::kGreyedDuringRun) {
            if (control(name) == window) return std::string(name);
        }
        for (const std::string_view name : form::kLiveDuringRun) {
            if (control(name) == window) return std::string(name);
        }
    }
    return {};
}

void FormListingWindow::setFocus(std::string_view control) {
    if (const HWND window = this->control(control)) SetFocus(window);
}

void FormListingWindow::setBusyCursor(bool busy) { form_.setBusy(busy); }

// Posted rather than sent, so a caller on another thread does not wait for the window to handle
// it.
void FormListingWindow::wake() { PostMessageW(form_.Form1, kRunReportMessage, 0, 0); }

void FormListingWindow::clearColumn(Column column) { this->column(column).clear(); }

void FormListingWindow::fillColumn(Column column, std::shared_ptr<const LineSource> lines) {
    this->column(column).appendLines(std::move(lines));
}

void FormListingWindow::setStatusText(StatusPanel panel, std::string_view text) {
    SetPanelText(form_.StatusBar1, static_cast<int>(panel), Wide(text));
}

void FormListingWindow::setElidedStatusText(StatusPanel panel, std::string_view text) {
    SetElidedPanelText(form_.StatusBar1, static_cast<int>(panel), Wide(text));
}

void FormListingWindow::setColumnsReadOnly(bool readOnly) const {
    for (const Column column : {Column::NameColumn, Column::PathColumn, Column::MapColumn}) {
        this->column(column).setReadOnly(readOnly);
    }
}

ColumnControl& FormListingWindow::column(Column column) const {
    // The enumerator's value picks the window, so this array must stay in the order in which
    // Column numbers its columns. The three controls must exist, as the result of Of() is
    // dereferenced.
    const HWND columns[] = {form_.Memo1, form_.Memo2, form_.Memo3};
    return *ColumnControl::Of(columns[static_cast<std::size_t>(column)]);
}

}  // namespace kobrana::win32
