/*
 * Adapts the form's controls to the interface through which a run reads its inputs and delivers
 * its results. Inputs are read from the widgets at each call, lines go to the column views, and
 * texts go to the status bar. The input guard and the run feedback are members, so they last
 * exactly as long as this object.
 */
#include "ui/form_listing_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <utility>
#include <vector>

#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"
#include "ui/status_panels.h"

namespace kobrana::ui {
namespace {

// The controls that would change what a run lists or what the window shows; 退出 stays live.
std::vector<QWidget*> GreyedDuringRun(const TForm1& form) {
    // Only the tab bar is listed, not the whole page control, so the pages themselves are not
    // greyed.
    std::vector<QWidget*> greyed = {form.Button3, form.ComboBox_F, form.Button4,
                                    form.PageControl1->tabBar()};
    for (QCheckBox* option : form.GroupBox1->findChildren<QCheckBox*>()) greyed.push_back(option);
    return greyed;
}

}  // namespace

// The callback's copy of stop_ shares its stop state, so a stop requested there reaches every
// token from stopToken(). stop_ must stay declared before inputGuard_, because members are
// initialized in that order.
FormListingWindow::FormListingWindow(TForm1& form, std::stop_source stop)
    : form_(form),
      columns_{form.Memo1, form.Memo2, form.Memo3},
      stop_(std::move(stop)),
      inputGuard_(GreyedDuringRun(form), *form.Button1,
                  [stop = stop_]() mutable { stop.request_stop(); }),
      feedback_(*form.StatusBar1) {}

// A name holding the byte FF shows U+FFFD in its text; encoding that text again would give EF BF
// BD, the name of another directory.
std::string FormListingWindow::selectedDir() const {
    // The file system's own bytes, so that the scan opens exactly the chosen directory.
    return FileSystemPath(::SelectedDir).toStdString();
}

std::string FormListingWindow::maskText() const {
    return form_.ComboBox_F->currentText().toStdString();
}

bool FormListingWindow::includeSubdirectories() const { return form_.CheckBox_ZiMuLu->isChecked(); }

bool FormListingWindow::numberLines() const { return form_.CheckBox_shuziqianzhui->isChecked(); }

bool FormListingWindow::relativePaths() const { return form_.CheckBox_xiangduilujing->isChecked(); }

void FormListingWindow::clearColumn(Column column) { this->column(column).clear(); }

// The flag is set whatever the source holds, so a listing without lines also counts as filled.
void FormListingWindow::fillColumn(Column column, std::shared_ptr<const LineSource> lines) {
    filledColumns_ = true;
    feedback_.stillRunning();
    this->column(column).appendLines(std::move(lines));
}

std::size_t FormListingWindow::countLines(Column column) {
    return static_cast<std::size_t>(this->column(column).lineCount());
}

void FormListingWindow::setStatusText(StatusPanel panel, std::string_view text) {
    form_.StatusBar1->setPanelText(static_cast<int>(panel), QString::fromUtf8(text));
}

void FormListingWindow::processPendingMessages() { RunFeedback::repaintWindow(); }

void FormListingWindow::showScanProgress(std::size_t filesFound) {
    feedback_.filesFound(filesFound);
}

// The enum's value is the index, so columns_ must keep the order of Column: value 0 gives Memo1.
ColumnView& FormListingWindow::column(Column column) const {
    return *columns_[static_cast<std::size_t>(column)];
}

}  // namespace kobrana::ui
