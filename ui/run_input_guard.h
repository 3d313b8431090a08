#pragma once

#include <QObject>
#include <functional>

class QEvent;

namespace kobrana::ui {

/// For the length of a run the window takes input only for the controls that stay live (退出 and
/// the columns, see kLiveDuringRun), and Esc stops the run wherever it goes. Other input is dropped
/// rather than kept for later, so that nothing acts once the run is over.
class RunInputGuard : public QObject {
    Q_OBJECT

  public:
    explicit RunInputGuard(std::function<void()> stop);
    ~RunInputGuard() override;
    RunInputGuard(const RunInputGuard&) = delete;
    RunInputGuard& operator=(const RunInputGuard&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    std::function<void()> stop_;
};

/// The name in the window's definition of the control that `object` is or stands in, or empty.
QString DefinedControlOf(const QObject* object);

}  // namespace kobrana::ui
