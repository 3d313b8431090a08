#include "ui/run_input_guard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace kobrana::ui {
namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

bool IsMouse(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

}  // namespace

RunInputGuard::RunInputGuard(const std::vector<QWidget*>& greyed, QWidget& exitButton,
                             std::function<void()> stop)
    : exitButton_(&exitButton),
      stop_(std::move(stop)),
      // The window's own record of its focus, which it keeps also while it is not active.
      focusBefore_(exitButton.window()->focusWidget()) {
    for (QWidget* control : greyed) {
        if (control->testAttribute(Qt::WA_Disabled)) continue;
        greyed_.emplace_back(control);
        control->setEnabled(false);
    }
    qApp->installEventFilter(this);
}

RunInputGuard::~RunInputGuard() {
    qApp->removeEventFilter(this);
    for (const QPointer<QWidget>& control : greyed_) {
        if (control) control->setEnabled(true);
    }
    // Disabling moved the focus on; a keyboard user expects it back where it was.
    if (focusBefore_ && focusBefore_->isEnabled()) focusBefore_->setFocus(Qt::OtherFocusReason);
}

bool RunInputGuard::isForExitButton(const QObject* receiver) const {
    for (const QObject* object = receiver; object != nullptr; object = object->parent()) {
        if (object == exitButton_) return true;
    }
    return false;
}

bool RunInputGuard::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Shortcuts go to actions rather than widgets, so they are held back wherever they go.
    if (type == QEvent::Shortcut || type == QEvent::ShortcutOverride) return true;
    // A window hands its input on to the widget concerned, which is where it is judged.
    if (!receiver->isWidgetType() || !IsUserInput(type)) return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop_();
        return true;
    }
    return !(IsMouse(type) && isForExitButton(receiver));
}

}  // namespace kobrana::ui
