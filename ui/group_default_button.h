#pragma once

class QPushButton;
class QWidget;

namespace kobrana::ui {

/// Makes `button` the default of `group`, as a dialog's default button is: Return or Enter in a
/// control of the group that has no use for it (a text field, a check box) clicks `button`. A
/// push button of the group that has the focus takes Return for itself.
void MakeGroupDefault(QPushButton* button, QWidget* group);

}  // namespace kobrana::ui
