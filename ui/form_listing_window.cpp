#include "ui/form_listing_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "form/run_policy.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"
#include "ui/run_input_guard.h"
#include "ui/status_panels.h"

namespace kobrana::ui {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

FormListingWindow::FormListingWindow(TForm1& form)
    : form_(form), columns_{form.Memo1, form.Memo2, form.Memo3} {}

FormListingWindow::~FormListingWindow() = default;

bool FormListingWindow::run() {
    form::ListingRun run(*this);
    run_ = &run;
    const RunInputGuard guard([&run] { run.stop(); });
    for (ColumnView* column : columns_) column->setReadOnly(true);
    QTimer tick;
    tick.setInterval(form::kRunTickInterval);
    connect(&tick, &QTimer::timeout, this, &FormListingWindow::update);
    tick.start();
    // Everything the window is asked meanwhile is answered at once: a repaint, a stop, a screen
    // reader's walk through its controls.
    if (!run.ended()) loop_.exec();
    tick.stop();
    run_ = nullptr;
    for (ColumnView* column : columns_) column->setReadOnly(false);
    return run.finish();
}

bool FormListingWindow::closeDuringRun() {
    if (run_ == nullptr) return false;
    if (run_->close() == form::ListingRun::CloseAnswer::EndProgram) form::EndProgramNow();
    return true;
}

void FormListingWindow::update() {
    if (run_ != nullptr && run_->update()) loop_.quit();
}

form::RunInputs FormListingWindow::runInputs() const {
    return {
        // The file system's own bytes, so that the scan opens exactly the chosen directory.
        .directory = FileSystemPath(::SelectedDir).toStdString(),
        .mask = form_.ComboBox_F->currentText().toStdString(),
        .includeSubdirectories = form_.CheckBox_ZiMuLu->isChecked(),
        .numberLines = form_.CheckBox_shuziqianzhui->isChecked(),
        .relativePaths = form_.CheckBox_xiangduilujing->isChecked(),
    };
}

QWidget* FormListingWindow::control(std::string_view name) const {
    if (name == "PageControl1") return form_.PageControl1->tabBar();
    return form_.findChild<QWidget*>(FromUtf8(name));
}

void FormListingWindow::setEnabled(std::string_view control, bool enabled) {
    if (QWidget* widget = this->control(control)) widget->setEnabled(enabled);
}

bool FormListingWindow::isEnabled(std::string_view control) const {
    const QWidget* widget = this->control(control);
    return widget != nullptr && widget->isEnabled();
}

std::string FormListingWindow::focusedControl() const {
    // The window's own record of its focus, which it keeps also while it is not active.
    return DefinedControlOf(form_.focusWidget()).toStdString();
}

void FormListingWindow::setFocus(std::string_view control) {
    QWidget* widget = this->control(control);
    if (widget == nullptr) return;
    widget->setFocus(Qt::OtherFocusReason);
}

void FormListingWindow::setBusyCursor(bool busy) { feedback_.setBusy(busy); }

void FormListingWindow::wake() {
    QMetaObject::invokeMethod(this, &FormListingWindow::update, Qt::QueuedConnection);
}

void FormListingWindow::clearColumn(Column column) { this->column(column).clear(); }

void FormListingWindow::fillColumn(Column column, std::shared_ptr<const LineSource> lines) {
    this->column(column).appendLines(std::move(lines));
}

void FormListingWindow::setStatusText(StatusPanel panel, std::string_view text) {
    form_.StatusBar1->setPanelText(static_cast<int>(panel), FromUtf8(text));
}

void FormListingWindow::setElidedStatusText(StatusPanel panel, std::string_view text) {
    form_.StatusBar1->setElidedPanelText(static_cast<int>(panel), FromUtf8(text));
}

ColumnView& FormListingWindow::column(Column column) const {
    return *columns_[static_cast<std::size_t>(column)];
}

}  // namespace kobrana::ui
