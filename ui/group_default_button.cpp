/*
 * Clicks a chosen button when Return or Enter reaches the group unused, by means of an event
 * filter on the group.
 */
#include "ui/group_default_button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace kobrana::ui {
namespace {

// Sees the keys that the group's controls leave unused, as they travel up to the group.
class GroupDefaultFilter : public QObject {
  public:
    GroupDefaultFilter(QPushButton* button, QWidget* group) : QObject(group), button_(button) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool unmodified = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // While the button is disabled the key is not swallowed but travels on to the group.
        if (!enter || !unmodified || !button_->isEnabled()) return false;
        button_->click();
        return true;
    }

  private:
    QPushButton* button_;
};

}  // namespace

void MakeGroupDefault(QPushButton* button, QWidget* group) {
    button->setDefault(true);
    // Only buttons already in the group are reached, so call this after filling it.
    for (auto* other : group->findChildren<QPushButton*>()) {
        if (other != button) other->setAutoDefault(true);
    }
    // The group owns the filter, which keeps a plain pointer to the button; the button must last
    // as long.
    group->installEventFilter(new GroupDefaultFilter(button, group));
}

}  // namespace kobrana::ui
