/*
 * Builds the main window from the named entries of the window's definition and turns its clicks,
 * drops and closing into calls on the listing code. The constructor creates the controls first,
 * since the later steps use them: handlers, drop target, column commands, start focus and the
 * first fit to the screen. A directory reaches SelectedDir by browsing or by a drop, and both end
 * in chooseDirectory. Button4Click then runs the listing, with listingRuns_ barring a second run
 * and runStop_ letting closeEvent end it. Fitting starts again from event() whenever the frame or
 * the screen changes.
 */
#include "ui/Unit1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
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
#include <string_view>

#include "form/screen_fit.h"
#include "form/window_definition.h"
#include "listing/command/generate_command.h"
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
#include "ui/skin_data.h"
#include "ui/status_panels.h"
#include "ui/utf8_text.h"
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
using kobrana::ui::Utf8Text;

namespace form = kobrana::form;

constexpr int kTagNotSkinned = 99;
const QSize kClientSize(form::kClientSize.width, form::kClientSize.height);

// Gives `control` its name, place, caption, visibility and pointer from the window's definition.
// A docked control's place is its layout's to keep.
template <typename Control>
Control* Defined(Control* control, std::string_view name) {
    const form::ControlDefinition& definition = form::ControlNamed(name);
    control->setObjectName(Utf8Text(definition.name));
    const form::Rect& rect = definition.rect;
    // An entry without a width or a height leaves the control's geometry alone, so a docked
    // control can be defined without a place.
    if (rect.width > 0 && rect.height > 0) {
        control->setGeometry(rect.left, rect.top, rect.width, rect.height);
    }
    const QString caption = Utf8Text(definition.caption);
    // Qt has no common setter for captions, so the control's type picks one. Other types, such as
    // combo boxes and plain pages, fall through without a caption; tab pages get theirs from
    // Caption() in addTab.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(caption);
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        box->setTitle(caption);
    }
    // An explicit hide() also keeps the control hidden when its parent is shown later.
    if (!definition.visible) control->hide();
    if (definition.pointer == form::Pointer::Help) control->setCursor(Qt::WhatsThisCursor);
    if (definition.pointer == form::Pointer::Hand) control->setCursor(Qt::PointingHandCursor);
    return control;
}

// For controls whose constructor needs only a parent. One that needs more, such as StatusPanels,
// is created by the caller and handed to Defined directly.
template <typename Control>
Control* CreateControl(QWidget* parent, std::string_view name) {
    return Defined(new Control(parent), name);
}

QString Caption(std::string_view name) { return Utf8Text(form::ControlNamed(name).caption); }

// Fonts other than SimSun may need a little more room than the definition's label sizes.
void GrowToFitText(QWidget* label) {
    // Each side only grows: a label defined as 60 × 12 that needs 50 × 15 becomes 60 × 15.
    const QSize needed = label->sizeHint();
    label->resize(std::max(label->width(), needed.width()),
                  std::max(label->height(), needed.height()));
}

// The window manager's frame around a window; none until the window has been shown.
QMargins FrameMargins(const QWidget& window) {
    // QRect's right() and bottom() lie one pixel inside the true edge, but in both rectangles, so
    // the differences come out exact. A frame from x = 100, 216 wide, around a client from x =
    // 108, 200 wide, gives 108 − 100 = 8 on the left and 315 − 307 = 8 on the right.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// A group box reads '&' as the mark of a shortcut key; a path must show as it is.
QString LiteralCaption(QString text) {
    // "R&D" becomes "R&&D", which the group box draws as "R&D". The text is taken by value, so the
    // caller's path stays unchanged for use as a path.
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// CustomizeWindowHint drops Qt's default title bar buttons, leaving just the ones named here.
// There is no maximize button, as fitToScreen fixes the size.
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
    focusAtStart();
    // No frame is known yet, so this fit is provisional; event() repeats it once the window has
    // one. FormCreate comes last because it reads the text of Edit_SoftVer.
    fitToScreen(true);
    FormCreate();
}

// Defaulted here and not in the header, where ChangedDirectoryHint is only declared: unique_ptr
// needs the complete type to delete it.
TForm1::~TForm1() = default;

void TForm1::createClientArea() {
    clientScroll_ = new QScrollArea(this);
    clientScroll_->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll_->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the scroll area follows the focus by itself.
    clientScroll_->setFocusPolicy(Qt::NoFocus);
    clientArea_ = new QWidget;
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    // The controls in it are placed by absolute coordinates, so the area keeps its full size even
    // in a smaller window, and the scroll area makes up the difference.
    clientArea_->setFixedSize(kClientSize);
    clientScroll_->setWidget(clientArea_);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(clientScroll_);
}

void TForm1::createBottomRow() {
    Label2 = CreateControl<ClickableLabel>(clientArea_, "Label2");
    QPalette red = Label2->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label2->setPalette(red);
    GrowToFitText(Label2);

    StatusBar1 = Defined(new StatusPanels(form::kFirstStatusPanelWidth, clientArea_), "StatusBar1");
    // The hint keeps a reference to the status bar, so the bar has to exist first. At the end the
    // order holds too: members are destroyed before QWidget deletes the child controls.
    changedDirectoryHint_ = std::make_unique<ChangedDirectoryHint>(*StatusBar1);

    Button1 = CreateControl<QPushButton>(clientArea_, "Button1");
    Edit_SoftVer = CreateControl<QLineEdit>(clientArea_, "Edit_SoftVer");
    Button2 = CreateControl<QPushButton>(clientArea_, "Button2");
}

void TForm1::createPageControl() {
    PageControl1 = CreateControl<QTabWidget>(clientArea_, "PageControl1");
    PageControl1->setProperty("Style", QStringLiteral("tsButtons"));
    // Created without a parent because addTab takes the page over.
    TabSheet1 = CreateControl<QWidget>(nullptr, "TabSheet1");
    PageControl1->addTab(TabSheet1, Caption("TabSheet1"));
    createOptionsGroup();
    createColumnsGroup();
    auto* firstPage = new QVBoxLayout(TabSheet1);
    firstPage->setContentsMargins(0, 0, 0, 0);
    firstPage->setSpacing(0);
    firstPage->addWidget(GroupBox1);
    firstPage->addWidget(GroupBox2, 1);

    TabSheet2 = CreateControl<QWidget>(nullptr, "TabSheet2");
    PageControl1->addTab(TabSheet2, Caption("TabSheet2"));
    createAboutPage();
    PageControl1->setCurrentIndex(0);
}

void TForm1::createOptionsGroup() {
    GroupBox1 = CreateControl<QGroupBox>(TabSheet1, "GroupBox1");
    // The page's layout sets the group's place and width. The fixed height keeps the definition's
    // room for the controls inside, which no layout manages, and GroupBox2 gets the rest of the
    // page.
    GroupBox1->setFixedHeight(form::ControlNamed("GroupBox1").rect.height);
    Button3 = CreateControl<QPushButton>(GroupBox1, "Button3");
    // Always a MaskBox, though the member is declared as a QComboBox; the cast in Button4Click
    // relies on it.
    ComboBox_F = CreateControl<MaskBox>(GroupBox1, "ComboBox_F");
    CheckBox_shuziqianzhui = CreateControl<QCheckBox>(GroupBox1, "CheckBox_shuziqianzhui");
    Button4 = CreateControl<QPushButton>(GroupBox1, "Button4");
    CheckBox_ZiMuLu = CreateControl<QCheckBox>(GroupBox1, "CheckBox_ZiMuLu");
    CheckBox_xiangduilujing = CreateControl<QCheckBox>(GroupBox1, "CheckBox_xiangduilujing");

    // Return in the mask box, or on a check box, starts 生成.
    kobrana::ui::MakeGroupDefault(Button4, GroupBox1);
}

void TForm1::createColumnsGroup() {
    GroupBox2 = CreateControl<ElidedTitleGroupBox>(TabSheet1, "GroupBox2");

    // The splitter moves the right edge of Memo1; Memo2 keeps its width and Memo3 takes the rest,
    // as a left-docked, a left-docked and a client-docked column would.
    Splitter1 = CreateControl<QSplitter>(GroupBox2, "Splitter1");
    Splitter1->setOrientation(Qt::Horizontal);
    Splitter1->setHandleWidth(form::ControlNamed("Splitter1").rect.width);
    // Dragging the handle stops at a column's minimum width instead of hiding the column.
    Splitter1->setChildrenCollapsible(false);
    const auto createColumn = [](std::string_view name, QWidget* parent) {
        auto* column = new ColumnView(parent);
        column->setObjectName(Utf8Text(name));
        // The caption names the columns only until it shows the chosen path.
        column->setAccessibleName(Utf8Text(form::ControlNamed(name).heading));
        column->setMinimumWidth(form::kColumnMinimumWidth);
        return column;
    };
    Memo1 = createColumn("Memo1", Splitter1);
    auto* rightOfSplitter = new QWidget(Splitter1);
    Memo2 = createColumn("Memo2", rightOfSplitter);
    Memo3 = createColumn("Memo3", rightOfSplitter);
    const int memo1Width = form::ControlNamed("Memo1").rect.width;
    const int memo2Width = form::ControlNamed("Memo2").rect.width;
    const int memo3Width = form::ControlNamed("Memo3").rect.width;
    Memo2->setFixedWidth(memo2Width);
    auto* rightColumns = new QHBoxLayout(rightOfSplitter);
    rightColumns->setContentsMargins(0, 0, 0, 0);
    rightColumns->setSpacing(0);
    rightColumns->addWidget(Memo2);
    rightColumns->addWidget(Memo3, 1);
    // Fixes the order the index-based calls below count on: Memo1 is 0, the pair to its right is
    // 1.
    Splitter1->addWidget(Memo1);
    Splitter1->addWidget(rightOfSplitter);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    // The right side starts with both its columns' widths: widths of 200, 150 and 300 would give
    // {200, 450}.
    Splitter1->setSizes({memo1Width, memo2Width + memo3Width});

    auto* columns = new QVBoxLayout(GroupBox2);
    columns->setContentsMargins(1, 8, 1, 1);
    columns->setSpacing(0);
    columns->addWidget(Splitter1, 1);
    // Comes after the splitter is in the layout, so that the bar lands below it. Added without a
    // stretch factor, the bar takes just its own height from the columns.
    createFindBar();
}

// Under the columns, shown only while the user finds text in one of them.
void TForm1::createFindBar() {
    FindBar1 = CreateControl<kobrana::ui::FindBar>(GroupBox2, "FindBar1");
    GroupBox2->layout()->addWidget(FindBar1);
}

void TForm1::createAboutPage() {
    GroupBox3 = CreateControl<QGroupBox>(TabSheet2, "GroupBox3");
    auto* page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(GroupBox3);

    Label1 = CreateControl<ClickableLabel>(GroupBox3, "Label1");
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
    // Switched on last, after the form type, control kinds, options and tag have been set.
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

// Needs the three columns and the find bar, so it must follow createPageControl.
void TForm1::connectColumnCommands() {
    kobrana::ui::ConnectColumnCommands({Memo1, Memo2, Memo3}, *FindBar1, listedPaths_);
}

void TForm1::createDropTarget() {
    // The first function reads listingRuns_ at the time of each call, so it answers false during a
    // run. The second passes the dropped path through chooseDirectory, which keeps title, tool
    // tip, hint and SelectedDir in step.
    new kobrana::ui::WindowDropTarget(
        *this, [this] { return !listingRuns_; },
        [this](const QByteArray& directory) {
            chooseDirectory(kobrana::ui::RememberChosenDirectory(directory));
        });
}

void TForm1::fitToScreen(bool place) {
    // Before the native window exists there is no handle to ask, so the primary screen stands in.
    // Without a screen the size and place stay as they are.
    const QScreen* screen =
        windowHandle() != nullptr ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    // Stored before the window is resized and moved: those calls can bring Resize and Move events
    // back into event(), which would fit again if it still saw the old margins.
    fittedFrame_ = FrameMargins(*this);
    // Qt's pixels are already the screen's scaled ones: the definition's size is taken as it is.
    const form::WindowFit fit = form::FitOnScreen(
        form::kClientSize, 96,
        {fittedFrame_.left(), fittedFrame_.top(), fittedFrame_.right(), fittedFrame_.bottom()},
        {available.x(), available.y(), available.width(), available.height()});
    setFixedSize(fit.client.width, fit.client.height);
    // For a top-level window move() places the frame's corner, not the client area's, hence the
    // frame's coordinates.
    if (place) move(fit.frame.left, fit.frame.top);
}

// As Tab would put it there from the start: Space at start presses the control Tab starts from.
void TForm1::focusAtStart() {
    // Finds the control by the object name Defined gave it. The result is used unchecked, so
    // StartFocus() must name a control that has been created by now.
    findChild<QWidget*>(Utf8Text(form::StartFocus()))->setFocus(Qt::OtherFocusReason);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The native window to connect to may not exist before the first show. The flag keeps later
    // shows from connecting again.
    if (event->type() == QEvent::Show && !followsScreen_ && windowHandle() != nullptr) {
        followsScreen_ = true;
        // Only the size follows a change of screen; centring here would pull the window away from
        // where the user is dragging it.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { fitToScreen(false); });
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::Move ||
        event->type() == QEvent::Resize) {
        // After a first fit with margins of 0, a frame of 8, 31, 8, 8 differs and the window is
        // fitted and centred once more. Later moves find equal margins and leave the window where
        // the user puts it.
        if (FrameMargins(*this) != fittedFrame_) fitToScreen(true);
    }
    return handled;
}

void TForm1::FormCreate() {
    SoftName = Utf8Text(form::kSoftName);
    setWindowTitle(Utf8Text(form::WindowTitle(Edit_SoftVer->text().toStdString())));
}

// Goes through closeEvent, so leaving by this button stops a running listing too.
void TForm1::Button1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event) {
    // With no run under way this has no later effect, since Button4Click starts each run with a
    // new stop source.
    runStop_.request_stop();
    QWidget::closeEvent(event);
}

void TForm1::Button2Click() {
    kobrana::ui::OpenAddress(kobrana::ui::UpdatePageAddress(SoftName, Edit_SoftVer->text()), this);
}

void TForm1::Button3Click() {
    // SelectedDir is both the preselection and the place for the answer. The empty root lets the
    // dialog start at the desktop or home folder when nothing is preselected.
    if (kobrana::ui::BrowseForDirectory(Utf8Text(form::kDirectoryDialogTitle), QString(),
                                        SelectedDir, this)) {
        chooseDirectory(SelectedDir);
    }
}

void TForm1::chooseDirectory(const QString& directory) {
    // Button3Click passes SelectedDir itself, so `directory` may be this very string; the
    // assignment then changes nothing. The columns keep their old listing until the next run.
    SelectedDir = directory;
    GroupBox2->setTitle(LiteralCaption(directory));
    GroupBox2->setToolTip(kobrana::ui::PlainToolTip(directory));
    changedDirectoryHint_->directoryChosen(directory);
}

void TForm1::Button4Click() {
    // Input waits while a listing runs, but a click delivered directly must not start a second
    // run inside the first.
    if (listingRuns_) return;
    // Puts the flag back to false on every way out, an exception included; otherwise the button
    // would stay dead.
    const QScopedValueRollback<bool> running(listingRuns_, true);
    // A stop request cannot be withdrawn, so each run needs a new source, set before the window
    // object receives it.
    runStop_ = std::stop_source();
    kobrana::ui::FormListingWindow window(*this, runStop_);
    listedPaths_ = kobrana::column::ListedPathsOf(window);
    kobrana::GenerateListing(window);
    // An empty string reports that the columns were left empty; otherwise they now list
    // SelectedDir.
    changedDirectoryHint_->runEnded(window.filledColumns() ? SelectedDir : QString());
    if (window.filledColumns()) static_cast<MaskBox*>(ComboBox_F)->maskUsed();
}

// Clicking the button, rather than calling its handler, does nothing while the button is disabled.
void TForm1::Label1Click() { Button2->click(); }

void TForm1::Label2Click() {
    kobrana::ui::OpenAddress(kobrana::ui::SloganLinkAddress(SoftName, Edit_SoftVer->text()), this);
}
