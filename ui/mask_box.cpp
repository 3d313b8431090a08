#include "ui/mask_box.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalBlocker>

#include "listing/mask/mask_help.h"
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
    connect(this, &QComboBox::editTextChanged, this, &MaskBox::updateToolTip);
    showEntries();
    setCurrentIndex(0);
}

void MaskBox::maskUsed() {
    const QString mask = currentText();
    choices_.use(mask.toStdString());
    // Refilling the list would put its first entry in the box; the mask stays as typed.
    const QSignalBlocker quiet(this);
    showEntries();
    setCurrentIndex(findText(mask, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(mask);
}

void MaskBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    updateToolTip();
}

void MaskBox::showEntries() {
    clear();
    for (const std::string& mask : choices_.entries()) addItem(QString::fromStdString(mask));
}

void MaskBox::updateToolTip() {
    const QString mask = currentText();
    const int room = lineEdit()->contentsRect().width() - 2 * kLineEditTextMargin;
    const bool fits = lineEdit()->fontMetrics().horizontalAdvance(mask) <= room;
    setToolTip(PlainToolTip(QString::fromStdString(MaskBoxToolTip(mask.toStdString(), fits))));
}

}  // namespace kobrana::ui
