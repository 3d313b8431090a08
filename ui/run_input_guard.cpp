/*
 * Filters the application's events for as long as a RunInputGuard exists. eventFilter turns an
 * Escape press into the stop callback, holds back shortcuts, and drops user input unless its
 * receiver belongs to a live control. That control is found by climbing the receiver's parents to
 * a defined name, which form::IsLiveDuringRun then judges.
 */
#include "ui/run_input_guard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

#include "form/run_policy.h"
#include "form/window_definition.h"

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
        // Painting, timers, resizing and the like pass, so the window keeps redrawing during a
        // run.
        default:
            return false;
    }
}

bool IsDefinedControl(const QString& name) {
    // The view below points into this array, so the array must outlive the loop.
    const QByteArray utf8 = name.toUtf8();
    const std::string_view wanted(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (const form::ControlDefinition& control : form::WindowControls()) {
        if (control.name == wanted) return true;
    }
    return false;
}

bool IsLive(const QObject* receiver) {
    const QByteArray name = DefinedControlOf(receiver).toUtf8();
    return form::IsLiveDuringRun(
        std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

}  // namespace

// Inner widgets, such as a scroll area's viewport, carry no defined name of their own, so the
// nearest ancestor that does answers for them.
QString DefinedControlOf(const QObject* object) {
    for (; object != nullptr; object = object->parent()) {
        if (!object->objectName().isEmpty() && IsDefinedControl(object->objectName())) {
            return object->objectName();
        }
    }
    return {};
}

RunInputGuard::RunInputGuard(std::function<void()> stop) : stop_(std::move(stop)) {
    qApp->installEventFilter(this);
}

RunInputGuard::~RunInputGuard() { qApp->removeEventFilter(this); }

bool RunInputGuard::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    // Tested before the receiver is looked at, so Escape works over controls that are not live
    // too. A held key repeats its press, so stop_ may be called several times in one run.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        stop_();
        return true;
    }
    // Shortcuts go to actions rather than widgets, so they are held back wherever they go; a
    // live column reads its keys as key presses.
    if (type == QEvent::Shortcut || type == QEvent::ShortcutOverride) return true;
    // A window hands its input on to the widget concerned, which is where it is judged.
    if (!receiver->isWidgetType() || !IsUserInput(type)) return false;
    // Returning true ends the event's delivery here; false lets the receiver have it.
    return !IsLive(receiver);
}

}  // namespace kobrana::ui
