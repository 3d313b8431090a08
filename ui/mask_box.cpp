#include "ui/mask_box.h"

#include <QFontMetrics>
#include <QLineEdit>

#include "ui/plain_tool_tip.h"

namespace kobrana::ui {
namespace {

// QLineEdit keeps this much room between its text and each of its sides.
constexpr int kLineEditTextMargin = 2;

}  // namespace

MaskBox::MaskBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The completer would finish "*.t" as "*.txt" while typing, and on leaving the box it would
    // replace "*.TXT" with the preset "*.txt"; without it only an exact preset is matched.
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this, &MaskBox::showWholeMaskWhenItDoesNotFit);
}

void MaskBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    showWholeMaskWhenItDoesNotFit();
}

void MaskBox::showWholeMaskWhenItDoesNotFit() {
    const QString mask = currentText();
    const int room = lineEdit()->contentsRect().width() - 2 * kLineEditTextMargin;
    const bool fits = lineEdit()->fontMetrics().horizontalAdvance(mask) <= room;
    setToolTip(fits ? QString() : PlainToolTip(mask));
}

}  // namespace kobrana::ui
