#include "ui/link_failure_box.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace kobrana::ui {
namespace {

// Wide enough for the publisher's addresses at a glance.
constexpr int kAddressFieldMinimumWidth = 360;
// Room on the screen beside the box's frame, margins and icon.
constexpr int kScreenRoomBesideField = 120;

// The width at which `field` shows all of `text` without scrolling, as QLineEdit measures it:
// the text, the margins inside the frame, the cursor and the style's frame.
int WidthShowingWhole(const QLineEdit& field, const QString& text) {
    constexpr int kInnerMargins = 2 * 2;
    const QMargins textMargins = field.textMargins();
    const int inner = field.fontMetrics().horizontalAdvance(text) + kInnerMargins +
                      textMargins.left() + textMargins.right() + 1;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, field.height()), &field)
        .width();
}

// As wide as the screen allows; a longer address scrolls in its field.
int WidestFieldOnScreen(const QWidget& field) {
    const QScreen* screen = field.screen();
    return screen == nullptr ? kAddressFieldMinimumWidth
                             : screen->availableGeometry().width() - kScreenRoomBesideField;
}

QLabel* WarningIcon(QWidget* parent) {
    auto* icon = new QLabel(parent);
    const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

}  // namespace

LinkFailureBox::LinkFailureBox(const QString& address, QWidget* owner)
    : QDialog(owner), addressField_(new QLineEdit(address, this)) {
    setObjectName(QStringLiteral("LinkFailureBox"));
    setWindowTitle(QStringLiteral("无法打开网页"));
    // In the font of the window it speaks for, as the window's own controls are.
    if (owner != nullptr) setFont(owner->window()->font());

    auto* message =
        new QLabel(QStringLiteral("无法打开网页。请复制下面的地址，在浏览器中打开："), this);
    message->setObjectName(QStringLiteral("message"));

    addressField_->setObjectName(QStringLiteral("address"));
    addressField_->setReadOnly(true);
    addressField_->setMinimumWidth(std::max(
        kAddressFieldMinimumWidth,
        std::min(WidthShowingWhole(*addressField_, address), WidestFieldOnScreen(*addressField_))));
    addressField_->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy =
        buttons->addButton(QStringLiteral("复制地址"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(addressField_->text()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(WarningIcon(this), 0, 0, 2, 1);
    layout->addWidget(message, 0, 1);
    layout->addWidget(addressField_, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    addressField_->setFocus();
}

void ShowLinkFailure(const QString& address, QWidget* owner) {
    auto* box = new LinkFailureBox(address, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace kobrana::ui
