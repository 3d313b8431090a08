/*
 * Gives a run its inputs from the form, shows its results there and keeps the window answering
 * meanwhile. The constructor greys the options and the destructor gives them back, so the object's
 * life marks the run's. Messages are handled only when the run calls in: fillColumn() and
 * showScanProgress() go through stillRunning(), which does so at most about every 50 ms. A stop
 * noticed there is only a request on stop_, which the scan has to look for through stopToken().
 */
#include "win32/form_listing_window.h"

#include <utility>

#include "win32/column_control.h"
#include "win32/main_form.h"
#include "win32/status_panels.h"
#include "win32/wide_text.h"

namespace kobrana::win32 {
namespace {

// Often enough for a count that visibly runs and a stop that answers at once, rarely enough to
// cost nothing next to the scan.
constexpr std::chrono::milliseconds kRepaintInterval(50);
// Only a run that lasts shows that it is busy.
constexpr std::chrono::milliseconds kBusyDelay(500);

bool IsKeyboard(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// WM_MOUSEMOVE lies just below this range, so moves still pass. Clicks on the title bar and
// borders are WM_NC messages outside it, which keeps closing and moving the window possible.
bool IsClientMouseInput(UINT message) {
    return (message >= WM_LBUTTONDOWN && message <= WM_MOUSELAST) || message == WM_CONTEXTMENU;
}

std::wstring RunningCountText(std::size_t filesFound) {
    return L"已找到 " + std::to_wstring(filesFound) + L" 个文件…";
}

}  // namespace

void HandlePendingMessagesDuringRun(HWND exitButton, std::stop_source& stop) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // PeekMessageW has taken the quit off the queue, so it is posted again. The return is
        // needed too: going on would fetch the same quit over and over.
        if (message.message == WM_QUIT) {
            // For the main loop, once the run is over.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        // Keys are dropped, not left in the queue, so what is typed during a run does not take
        // effect after it.
        if (IsKeyboard(message.message)) {
            if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) stop.request_stop();
            continue;
        }
        if (IsClientMouseInput(message.message) && message.hwnd != exitButton) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

FormListingWindow::FormListingWindow(TForm1& form, std::stop_source stop)
    : form_(form), stop_(std::move(stop)), focusBefore_(GetFocus()) {
    for (HWND option :
         {form.Button3, form.ComboBox_F, form.CheckBox_ZiMuLu, form.CheckBox_shuziqianzhui,
          form.CheckBox_xiangduilujing, form.Button4, form.Button2}) {
        // Only options that were enabled are remembered, so the destructor does not enable one
        // that was already grey before the run.
        if (!IsWindowEnabled(option)) continue;
        EnableWindow(option, FALSE);
        greyed_.push_back(option);
    }
}

FormListingWindow::~FormListingWindow() {
    for (HWND option : greyed_) EnableWindow(option, TRUE);
    if (busyShown_) {
        HidePanelMessage(form_.StatusBar1);
        form_.setBusy(false);
    }
    // Greying moved the focus on; a keyboard user expects it back where it was.
    if (focusBefore_ != nullptr && IsWindowEnabled(focusBefore_)) SetFocus(focusBefore_);
}

std::string FormListingWindow::selectedDir() const { return Narrow(SelectedDir); }

std::string FormListingWindow::maskText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(form_.ComboBox_F)) + 1, L'\0');
    GetWindowTextW(form_.ComboBox_F, text.data(), static_cast<int>(text.size()));
    return Narrow(text.c_str());
}

bool FormListingWindow::includeSubdirectories() const {
    return SendMessageW(form_.CheckBox_ZiMuLu, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool FormListingWindow::numberLines() const {
    return SendMessageW(form_.CheckBox_shuziqianzhui, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool FormListingWindow::relativePaths() const {
    return SendMessageW(form_.CheckBox_xiangduilujing, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FormListingWindow::clearColumn(Column column) { this->column(column).clear(); }

void FormListingWindow::fillColumn(Column column, std::shared_ptr<const LineSource> lines) {
    stillRunning();
    this->column(column).appendLines(std::move(lines));
    filledColumns_ = true;
}

std::size_t FormListingWindow::countLines(Column column) {
    return this->column(column).lineCount();
}

void FormListingWindow::setStatusText(StatusPanel panel, std::string_view text) {
    SetPanelText(form_.StatusBar1, static_cast<int>(panel), Wide(text));
}

void FormListingWindow::processPendingMessages() {
    UpdateWindow(form_.Form1);
    HandlePendingMessagesDuringRun(form_.Button1, stop_);
}

void FormListingWindow::showScanProgress(std::size_t filesFound) {
    filesFound_ = filesFound;
    stillRunning();
}

// The first check keeps frequent calls cheap. A run that ends within 500 ms never shows the busy
// state; later calls update the count on each repaint.
void FormListingWindow::stillRunning() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRepaint_ < kRepaintInterval) return;
    if (now - started_ >= kBusyDelay) {
        if (!busyShown_) form_.setBusy(true);
        busyShown_ = true;
        ShowPanelMessage(form_.StatusBar1, RunningCountText(filesFound_));
    }
    processPendingMessages();
    // Read again instead of reusing `now`, so the interval starts when the messages are done and a
    // slow repaint is not followed at once by another.
    lastRepaint_ = std::chrono::steady_clock::now();
}

// The array must follow the order of the Column values, since they index it directly.
ColumnControl& FormListingWindow::column(Column column) const {
    const HWND columns[] = {form_.Memo1, form_.Memo2, form_.Memo3};
    return *ColumnControl::Of(columns[static_cast<std::size_t>(column)]);
}

}  // namespace kobrana::win32
