#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QEvent;
class QWidget;

namespace kobrana::ui {

/// For the length of a run the window takes no input, but Esc stops the run and a click on the
/// exit button still closes the window. Input that arrives meanwhile is dropped rather than
/// kept for later, and the `greyed` controls (the start button among them) are disabled, so that
/// they look as deaf as they are and no click waits to start a second run. Afterwards they are
/// enabled again, those that were, and the focus is back where it was.
class RunInputGuard : public QObject {
    Q_OBJECT

  public:
    RunInputGuard(const std::vector<QWidget*>& greyed, QWidget& exitButton,
                  std::function<void()> stop);
    ~RunInputGuard() override;
    RunInputGuard(const RunInputGuard&) = delete;
    RunInputGuard& operator=(const RunInputGuard&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    bool isForExitButton(const QObject* receiver) const;

    std::vector<QPointer<QWidget>> greyed_;
    QPointer<QWidget> exitButton_;
    std::function<void()> stop_;
    QPointer<QWidget> focusBefore_;
};

}  // namespace kobrana::ui
