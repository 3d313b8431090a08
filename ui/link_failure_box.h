#pragma once

#include <QDialog>

class QLineEdit;
class QString;

namespace kobrana::ui {

/// Says that the page at an address could not be opened, with the address in a read-only field,
/// selected, and a button that copies it, so that the user can open it in a browser by hand.
class LinkFailureBox : public QDialog {
    Q_OBJECT

  public:
    LinkFailureBox(const QString& address, QWidget* owner);

    /// The field that shows the address.
    QLineEdit* addressField() const { return addressField_; }

  private:
    QLineEdit* addressField_;
};

/// Shows a LinkFailureBox modal to `owner`'s window and returns at once; the box deletes itself
/// when it is closed.
void ShowLinkFailure(const QString& address, QWidget* owner);

}  // namespace kobrana::ui
