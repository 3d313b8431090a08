#include "ui/Unit1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "listing/command/generate_command.h"
#include "program/program_version.h"
#include "ui/browse_for_directory.h"
#include "ui/changed_directory_hint.h"
#include "ui/clickable_label.h"
#include "ui/column_commands.h"
#include "ui/column_view.h"
#include "ui/directory_dialog.h"
#include "ui/elided_title_group_box.h"
#include "ui/find_bar.h"
#include "ui/form_listing_window.h"
#include "ui/group_default_button.h"
#include "ui/mask_box.h"
#include "ui/plain_tool_tip.h"
#include "ui/screen_fit.h"
#include "ui/skin_data.h"
#include "ui/status_panels.h"
#include "ui/web_links.h"
#include "ui/window_drop_target.h"
#include "ui/window_font.h"

TForm1* Form1 = nullptr;
QString SoftName;
QString SelectedDir;

namespace {

using kobrana::ui::ChangedDirectoryHint;
using kobrana::ui::ClickableLabel;
using kobrana::ui::ColumnView;
using kobrana::ui::ElidedTitleGroupBox;
using kobrana::ui::MaskBox;
using kobrana::ui::StatusPanels;
using kobrana::ui::TSkinData;

constexpr int kClientWidth = 814;
constexpr int kClientHeight = 506;
constexpr int kTagNotSkinned = 99;

// Creates a control of the window, named as in its definition; `geometry` is its place in its
// parent for controls that are not docked.
template <typename Control>
Control* CreateControl(QWidget* parent, const char* name, const QRect& geometry = {}) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    if (geometry.isValid()) control->setGeometry(geometry);
    return control;
}

// Fonts other than SimSun may need a little more room than the definition's label sizes.
void GrowToFitText(QWidget* label) {
    const QSize needed = label->sizeHint();
    label->resize(std::max(label->width(), needed.width()),
                  std::max(label->height(), needed.height()));
}

// The caption's row of column headings, spaced out to stand above the three columns.
QString ColumnHeadings() {
    return QStringLiteral("文件名") + QString(39, QLatin1Char(' ')) + QStringLiteral("文件路径") +
           QString(89, QLatin1Char(' ')) + QStringLiteral("文件名=文件路径");
}

// The window manager's frame around a window; none until the window has been shown.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// A group box reads '&' as the mark of a shortcut key; a path must show as it is.
QString LiteralCaption(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form1"));
    setFont(kobrana::ui::WindowFont());
    createClientArea();
    // Controls are created in the order of the window's definition, which Qt also takes as the
    // order in which Tab visits them.
    createBottomRow();
    createPageControl();
    createSkin();
    connectHandlers();
    createDropTarget();
    connectColumnCommands();
    fitToScreen(true);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::createClientArea() {
    clientScroll_ = new QScrollArea(this);
    clientScroll_->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll_->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the scroll area follows the focus by itself.
    clientScroll_->setFocusPolicy(Qt::NoFocus);
    clientArea_ = new QWidget;
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    clientArea_->setFixedSize(kClientWidth, kClientHeight);
    clientScroll_->setWidget(clientArea_);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(clientScroll_);
}

void TForm1::createBottomRow() {
    Label2 = CreateControl<ClickableLabel>(clientArea_, "Label2", {20, 457, 180, 12});
    Label2->setText(QStringLiteral("我为人人,人人为我 -》 点击进入"));
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    Label2->setCursor(Qt::WhatsThisCursor);
    GrowToFitText(Label2);

    StatusBar1 = new StatusPanels(250, clientArea_);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 487, kClientWidth, 19);
    changedDirectoryHint_ = std::make_unique<ChangedDirectoryHint>(*StatusBar1);

    Button1 = CreateControl<QPushButton>(clientArea_, "Button1", {731, 452, 75, 25});
    Button1->setText(QStringLiteral("退出"));

    Edit_SoftVer = CreateControl<QLineEdit>(clientArea_, "Edit_SoftVer", {487, 454, 121, 20});
    Edit_SoftVer->setText(QString::fromLatin1(kobrana::program::kVersionText));
    Edit_SoftVer->hide();

    Button2 = CreateControl<QPushButton>(clientArea_, "Button2", {641, 452, 75, 25});
    Button2->setText(QStringLiteral("软件更新"));
}

void TForm1::createPageControl() {
    PageControl1 =
        CreateControl<QTabWidget>(clientArea_, "PageControl1", {0, 0, kClientWidth, 441});
    PageControl1->setProperty("Style", QStringLiteral("tsButtons"));
    TabSheet1 = CreateControl<QWidget>(nullptr, "TabSheet1");
    PageControl1->addTab(TabSheet1, QStringLiteral("文件目录列表生成"));
    createOptionsGroup();
    createColumnsGroup();
    auto* firstPage = new QVBoxLayout(TabSheet1);
    firstPage->setContentsMargins(0, 0, 0, 0);
    firstPage->setSpacing(0);
    firstPage->addWidget(GroupBox1);
    firstPage->addWidget(GroupBox2, 1);

    TabSheet2 = CreateControl<QWidget>(nullptr, "TabSheet2");
    PageControl1->addTab(TabSheet2, QStringLiteral("关于我们"));
    createAboutPage();
    PageControl1->setCurrentIndex(0);
}

void TForm1::createOptionsGroup() {
    GroupBox1 = CreateControl<QGroupBox>(TabSheet1, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("选项"));
    GroupBox1->setFixedHeight(81);

    Button3 = CreateControl<QPushButton>(GroupBox1, "Button3", {16, 32, 75, 25});
    Button3->setText(QStringLiteral("浏览目录"));

    ComboBox_F = CreateControl<MaskBox>(GroupBox1, "ComboBox_F", {128, 34, 57, 20});
    ComboBox_F->addItems({QStringLiteral("*.*"), QStringLiteral("*.txt"), QStringLiteral("*.jpg"),
                          QStringLiteral("*.gif"), QStringLiteral("*.png"),
                          QStringLiteral("*.rar")});
    ComboBox_F->setCurrentIndex(0);

    CheckBox_shuziqianzhui =
        CreateControl<QCheckBox>(GroupBox1, "CheckBox_shuziqianzhui", {280, 37, 97, 17});
    CheckBox_shuziqianzhui->setText(QStringLiteral("数字前缀"));

    Button4 = CreateControl<QPushButton>(GroupBox1, "Button4", {712, 32, 75, 25});
    Button4->setText(QStringLiteral("生成"));

    CheckBox_ZiMuLu = CreateControl<QCheckBox>(GroupBox1, "CheckBox_ZiMuLu", {208, 37, 66, 17});
    CheckBox_ZiMuLu->setText(QStringLiteral("子目录"));
    createRelativePathsBox();

    // Return in the mask box, or on a check box, starts 生成.
    kobrana::ui::MakeGroupDefault(Button4, GroupBox1);
}

// In the free room right of 数字前缀, looking as it does; Tab reaches it after 子目录.
void TForm1::createRelativePathsBox() {
    CheckBox_xiangduilujing =
        CreateControl<QCheckBox>(GroupBox1, "CheckBox_xiangduilujing", {384, 37, 97, 17});
    CheckBox_xiangduilujing->setText(QStringLiteral("相对路径"));
}

void TForm1::createColumnsGroup() {
    GroupBox2 = CreateControl<ElidedTitleGroupBox>(TabSheet1, "GroupBox2");
    GroupBox2->setTitle(ColumnHeadings());

    // The splitter moves the right edge of Memo1; Memo2 keeps its width and Memo3 takes the rest,
    // as a left-docked, a left-docked and a client-docked column would.
    Splitter1 = CreateControl<QSplitter>(GroupBox2, "Splitter1");
    Splitter1->setOrientation(Qt::Horizontal);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Memo1 = CreateControl<ColumnView>(Splitter1, "Memo1");
    auto* rightOfSplitter = new QWidget(Splitter1);
    Memo2 = CreateControl<ColumnView>(rightOfSplitter, "Memo2");
    Memo3 = CreateControl<ColumnView>(rightOfSplitter, "Memo3");
    // The caption names the columns only until it shows the chosen path.
    Memo1->setAccessibleName(QStringLiteral("文件名"));
    Memo2->setAccessibleName(QStringLiteral("文件路径"));
    Memo3->setAccessibleName(QStringLiteral("文件名=文件路径"));
    Memo1->setMinimumWidth(30);
    Memo2->setFixedWidth(309);
    Memo3->setMinimumWidth(30);
    auto* rightColumns = new QHBoxLayout(rightOfSplitter);
    rightColumns->setContentsMargins(0, 0, 0, 0);
    rightColumns->setSpacing(0);
    rightColumns->addWidget(Memo2);
    rightColumns->addWidget(Memo3, 1);
    Splitter1->addWidget(Memo1);
    Splitter1->addWidget(rightOfSplitter);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({159, 309 + 331});

    auto* columns = new QVBoxLayout(GroupBox2);
    columns->setContentsMargins(1, 8, 1, 1);
    columns->setSpacing(0);
    columns->addWidget(Splitter1, 1);
    createFindBar();
}

// Under the columns, shown only while the user finds text in one of them.
void TForm1::createFindBar() {
    FindBar1 = new kobrana::ui::FindBar(GroupBox2);
    FindBar1->setObjectName(QStringLiteral("FindBar1"));
    GroupBox2->layout()->addWidget(FindBar1);
}

void TForm1::createAboutPage() {
    GroupBox3 = CreateControl<QGroupBox>(TabSheet2, "GroupBox3");
    auto* page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(GroupBox3);

    Label1 = CreateControl<ClickableLabel>(GroupBox3, "Label1", {232, 184, 252, 12});
    Label1->setText(QStringLiteral("Vennoria ") + kobrana::ui::SiteHost() +
                    QStringLiteral("  我为人人 人人为我"));
    Label1->setCursor(Qt::PointingHandCursor);
    GrowToFitText(Label1);
}

void TForm1::createSkin() {
    SkinData1 = new TSkinData(this);
    SkinData1->setObjectName(QStringLiteral("SkinData1"));
    SkinData1->setSkinFormType(TSkinData::sfMainform);
    SkinData1->setSkinControls(
        TSkinData::xcMainMenu | TSkinData::xcPopupMenu | TSkinData::xcToolbar |
        TSkinData::xcControlbar | TSkinData::xcCombo | TSkinData::xcCheckBox |
        TSkinData::xcRadioButton | TSkinData::xcProgress | TSkinData::xcScrollbar |
        TSkinData::xcEdit | TSkinData::xcButton | TSkinData::xcBitBtn | TSkinData::xcSpeedButton |
        TSkinData::xcSpin | TSkinData::xcPanel | TSkinData::xcGroupBox | TSkinData::xcStatusBar |
        TSkinData::xcTab | TSkinData::xcTrackBar | TSkinData::xcSystemMenu);
    SkinData1->setOptions(TSkinData::xoPreview | TSkinData::xoToolbarBK |
                          TSkinData::xoCaptionButtonHint);
    SkinData1->setDisableTag(kTagNotSkinned);
    SkinData1->setActive(true);
}

void TForm1::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Label1, &ClickableLabel::clicked, this, &TForm1::Label1Click);
    connect(Label2, &ClickableLabel::clicked, this, &TForm1::Label2Click);
}

void TForm1::connectColumnCommands() {
    kobrana::ui::ConnectColumnCommands({Memo1, Memo2, Memo3}, *FindBar1);
}

void TForm1::createDropTarget() {
    new kobrana::ui::WindowDropTarget(
        *this, [this] { return !listingRuns_; },
        [this](const QByteArray& directory) {
            chooseDirectory(kobrana::ui::RememberChosenDirectory(directory));
        });
}

void TForm1::fitToScreen(bool place) {
    const QScreen* screen =
        windowHandle() != nullptr ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    fittedFrame_ = FrameMargins(*this);
    setFixedSize(
        kobrana::ui::FittedClientSize({kClientWidth, kClientHeight}, fittedFrame_, available));
    if (place) {
        move(kobrana::ui::CentredFrameTopLeft(size().grownBy(fittedFrame_), available));
    }
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Show && !followsScreen_ && windowHandle() != nullptr) {
        followsScreen_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { fitToScreen(false); });
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
        event->type() == QEvent::Resize) {
        if (FrameMargins(*this) != fittedFrame_) fitToScreen(true);
    }
    return handled;
}

void TForm1::FormCreate() {
    SoftName = QStringLiteral("Kobrana");
    setWindowTitle(QStringLiteral("Marvessa") + Edit_SoftVer->text());
}

void TForm1::Button1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
    runStop_.request_stop();
    QWidget::closeEvent(event);
}

void TForm1::Button2Click() {
    kobrana::ui::OpenAddress(kobrana::ui::UpdatePageAddress(SoftName, Edit_SoftVer->text()), this);
}

void TForm1::Button3Click() {
    if (kobrana::ui::BrowseForDirectory(QStringLiteral("选择存储目录"), QString(), SelectedDir,
                                        this)) {
        chooseDirectory(SelectedDir);
    }
}

void TForm1::chooseDirectory(const QString& directory) {
    SelectedDir = directory;
    GroupBox2->setTitle(LiteralCaption(directory));
    GroupBox2->setToolTip(kobrana::ui::PlainToolTip(directory));
    changedDirectoryHint_->directoryChosen(directory);
}

void TForm1::Button4Click() {
    // Input waits while a listing runs, but a click delivered directly must not start a second
    // run inside the first.
    if (listingRuns_) return;
    const QScopedValueRollback<bool> running(listingRuns_, true);
    runStop_ = std::stop_source();
    kobrana::ui::FormListingWindow window(*this, runStop_);
    kobrana::GenerateListing(window);
    changedDirectoryHint_->runEnded(window.filledColumns() ? SelectedDir : QString());
}

void TForm1::Label1Click() { Button2->click(); }

void TForm1::Label2Click() {
    kobrana::ui::OpenAddress(kobrana::ui::SloganLinkAddress(SoftName, Edit_SoftVer->text()), this);
}
