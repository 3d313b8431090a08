#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <array>
#include <string>
#include <string_view>

#include "form/run_state.h"
#include "ui/run_feedback.h"

class TForm1;
class QWidget;

namespace kobrana::ui {

class ColumnView;

/// The main window's part in a run: its inputs, controls, columns and status bar as the run
/// sees them, and the event loop the window's thread keeps handling while the run goes on.
class FormListingWindow final : public QObject, public form::RunWindow {
    Q_OBJECT

  public:
    explicit FormListingWindow(TForm1& form);
    ~FormListingWindow() override;

    /// Runs one listing to its end, handling the window's events meanwhile. Whether it filled
    /// the columns with a listing, even of no files.
    bool run();
    /// Closing the window during the run (see ListingRun::close()); false when there is none.
    bool closeDuringRun();

    form::RunInputs runInputs() const override;
    void setEnabled(std::string_view control, bool enabled) override;
    bool isEnabled(std::string_view control) const override;
    std::string focusedControl() const override;
    void setFocus(std::string_view control) override;
    void setBusyCursor(bool busy) override;
    void wake() override;

    void clearColumn(Column column) override;
    void fillColumn(Column column, std::shared_ptr<const LineSource> lines) override;
    void setStatusText(StatusPanel panel, std::string_view text) override;
    void setElidedStatusText(StatusPanel panel, std::string_view text) override;

  private:
    QWidget* control(std::string_view name) const;
    ColumnView& column(Column column) const;
    void update();

    TForm1& form_;
    std::array<ColumnView*, 3> columns_;
    RunFeedback feedback_;
    QEventLoop loop_;
    form::ListingRun* run_ = nullptr;
};

}  // namespace kobrana::ui
