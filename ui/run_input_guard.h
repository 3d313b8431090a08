#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QEvent;
class QWidget;

namespace kobrana::ui {

/// For the length of a run the window takes no input, but Esc stops the run and a click on the
/// exit button still closes the window. Input that arrives meanwhile is dropped rather than
/// kept for later, and the start button looks disabled, so no click waits to start a second run.
class RunInputGuard : public QObject {
    Q_OBJECT

  public:
    RunInputGuard(QAbstractButton& startButton, QWidget& exitButton, std::function<void()> stop);
    ~RunInputGuard() override;
    RunInputGuard(const RunInputGuard&) = delete;
    RunInputGuard& operator=(const RunInputGuard&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    bool isForExitButton(const QObject* receiver) const;

    QPointer<QAbstractButton> startButton_;
    QPointer<QWidget> exitButton_;
    std::function<void()> stop_;
    bool startButtonHadFocus_ = false;
};

}  // namespace kobrana::ui
