#include "ui/skin_data.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "ui/column_view.h"

// The style sheet is compiled into this static library; nothing would keep it linked otherwise.
static void LoadSkinResource() { Q_INIT_RESOURCE(skin); }

namespace kobrana::ui {
namespace {

// The style sheet's rules select controls by these properties, so a control the skin leaves
// alone simply does not match them.
constexpr char kSkinnedProperty[] = "skin";
constexpr char kSkinnedFormProperty[] = "skinForm";

QString SkinStyleSheet() {
    LoadSkinResource();
    QFile sheet(QStringLiteral(":/skin/kobrana.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(sheet.readAll());
}

template <typename... Kinds>
bool IsOneOf(const QWidget* widget) {
    return (... || (qobject_cast<const Kinds*>(widget) != nullptr));
}

}  // namespace

TSkinData::TSkinData(QWidget* form) : QObject(form), form_(form) {}

void TSkinData::setActive(bool active) {
    active_ = active;
    markControls(active);
    form_->setStyleSheet(active ? SkinStyleSheet() : QString());
    if (!active) inheritFontsAgain();
}

void TSkinData::inheritFontsAgain() {
    // Taking a style sheet away leaves Qt's default font on the controls instead of the one
    // they inherit; those without a font of their own are told to inherit again.
    QList<QWidget*> controls = form_->findChildren<QWidget*>();
    controls.prepend(form_);
    for (QWidget* control : controls) {
        if (!control->testAttribute(Qt::WA_SetFont)) control->setFont(QFont());
    }
}

TSkinData::SkinControls TSkinData::kindOf(const QWidget* widget) {
    if (IsOneOf<QMenuBar>(widget)) return xcMainMenu;
    if (IsOneOf<QMenu>(widget)) return xcPopupMenu;
    if (IsOneOf<QToolBar>(widget)) return xcToolbar;
    if (IsOneOf<QDockWidget>(widget)) return xcControlbar;
    if (IsOneOf<QComboBox>(widget)) return xcCombo;
    if (IsOneOf<QCheckBox>(widget)) return xcCheckBox;
    if (IsOneOf<QRadioButton>(widget)) return xcRadioButton;
    if (IsOneOf<QProgressBar>(widget)) return xcProgress;
    if (IsOneOf<QScrollBar>(widget)) return xcScrollbar;
    if (IsOneOf<QAbstractSpinBox>(widget)) return xcSpin;
    if (IsOneOf<QLineEdit, QPlainTextEdit, QTextEdit, ColumnView>(widget)) return xcEdit;
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        return button->icon().isNull() ? xcButton : xcBitBtn;
    }
    if (IsOneOf<QToolButton>(widget)) return xcSpeedButton;
    if (IsOneOf<QSlider>(widget)) return xcTrackBar;
    if (IsOneOf<QGroupBox>(widget)) return xcGroupBox;
    if (IsOneOf<QStatusBar>(widget)) return xcStatusBar;
    if (IsOneOf<QTabWidget, QTabBar>(widget)) return xcTab;
    // A plain frame is a panel; labels and other frames are not.
    if (widget->metaObject() == &QFrame::staticMetaObject) return xcPanel;
    return {};
}

bool TSkinData::skins(const QWidget* widget) const {
    if (widget->property("Tag").toInt() == disableTag_) return false;
    return (kindOf(widget) & skinControls_) != 0;
}

void TSkinData::markControls(bool skinned) {
    form_->setProperty(kSkinnedFormProperty, skinned && formType_ == sfMainform &&
                                                 form_->property("Tag").toInt() != disableTag_);
    form_->setAttribute(Qt::WA_StyledBackground, skinned);
    for (QWidget* control : form_->findChildren<QWidget*>()) {
        control->setProperty(kSkinnedProperty, skinned && skins(control));
    }
}

}  // namespace kobrana::ui
