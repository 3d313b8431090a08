// The window right after start-up: caption, controls, layout, font and initial values.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/skin_data.h"
#include "ui/status_panels.h"
#include "ui/web_links.h"

namespace {

using kobrana::ui::ColumnView;
using kobrana::ui::StatusPanels;

class FormStartup : public kobrana::ui::testing::ShownForm {
  protected:
    // Finds a control anywhere below the form by its object name and class. A missing one is
    // reported but still comes back as null, since a function that returns a value cannot use
    // ASSERT; a caller that must not go on checks again.
    template <typename Control = QWidget>
    Control* control(const char* name) const {
        auto* found = form->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(FormStartup, CaptionIsTheNameDirectlyFollowedByTheVersionField) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Marvessa1.0.20131114"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Marvessa") + form->Edit_SoftVer->text());
    EXPECT_EQ(SoftName, QStringLiteral("Kobrana"));
}

TEST_F(FormStartup, ShowsTheFirstPageWithDefaultOptionsAndEmptyResults) {
    const auto* pages = control<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->currentWidget(), control("TabSheet1"));
    EXPECT_EQ(pages->tabText(0), QStringLiteral("文件目录列表生成"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("关于我们"));

    const auto* mask = control<QComboBox>("ComboBox_F");
    EXPECT_EQ(mask->currentText(), QStringLiteral("*.*"));
    EXPECT_TRUE(mask->isEditable());
    QStringList items;
    for (int i = 0; i < mask->count(); ++i) items << mask->itemText(i);
    EXPECT_EQ(items, (QStringList{"*.*", "*.txt", "*.jpg", "*.gif", "*.png", "*.rar"}));

    EXPECT_FALSE(control<QCheckBox>("CheckBox_ZiMuLu")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("CheckBox_shuziqianzhui")->isChecked());
    for (const char* column : {"Memo1", "Memo2", "Memo3"}) {
        EXPECT_TRUE(control<ColumnView>(column)->text().isEmpty()) << column;
    }
    const auto* status = control<StatusPanels>("StatusBar1");
    EXPECT_TRUE(status->panelText(0).isEmpty());
    EXPECT_TRUE(status->panelText(1).isEmpty());
}

TEST_F(FormStartup, CannotBeResizedOrMaximisedButCanBeMinimised) {
    EXPECT_EQ(form->size(), QSize(814, 506));
    // Equal minimum and maximum sizes are what forbid resizing; the flags only decide which
    // buttons the title bar offers.
    EXPECT_EQ(form->minimumSize(), QSize(814, 506));
    EXPECT_EQ(form->maximumSize(), QSize(814, 506));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(FormStartup, OpensCentredOnTheScreen) {
    // The frame's size is not known before the window is shown, so the client area is what gets
    // centred; the frame may move the whole by its own thickness.
    const QRect screen = form->screen()->availableGeometry();
    // frameGeometry() includes the frame while the centring was done without it. With margins of 1
    // on the left and 30 on top, the offsets across and down may add up to 32; the last 1 allows
    // for rounding the centres to whole pixels.
    const QPoint centre = form->frameGeometry().center();
    const QMargins frame = form->windowHandle()->frameMargins();
    EXPECT_LE((centre - screen.center()).manhattanLength(), frame.left() + frame.top() + 1)
        << "window centre " << centre.x() << ',' << centre.y();
}

TEST_F(FormStartup, EveryControlHasItsCaptionAndParent) {
    struct Row {
        const char* name;
        const char* parent;
        QString caption;
    };
    // The headings for the three columns are one title, with 39 and 89 spaces to set them apart: 3
    // + 39 + 4 + 89 + 8 gives 143 characters, and the title must match to the last space.
    const QString headings = QStringLiteral("文件名") + QString(39, ' ') +
                             QStringLiteral("文件路径") + QString(89, ' ') +
                             QStringLiteral("文件名=文件路径");
    const std::vector<Row> rows = {
        {"Label2", "Form1", QStringLiteral("我为人人,人人为我 -》 点击进入")},
        {"Button1", "Form1", QStringLiteral("退出")},
        {"Button2", "Form1", QStringLiteral("软件更新")},
        {"GroupBox1", "TabSheet1", QStringLiteral("选项")},
        {"Button3", "GroupBox1", QStringLiteral("浏览目录")},
        {"CheckBox_shuziqianzhui", "GroupBox1", QStringLiteral("数字前缀")},
        {"Button4", "GroupBox1", QStringLiteral("生成")},
        {"CheckBox_ZiMuLu", "GroupBox1", QStringLiteral("子目录")},
        {"GroupBox2", "TabSheet1", headings},
        {"GroupBox3", "TabSheet2", QString()},
        {"Label1", "GroupBox3",
         QStringLiteral("Vennoria ") + kobrana::ui::SiteHost() +
             QStringLiteral("  我为人人 人人为我")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = control(row.name);
        ASSERT_NE(widget, nullptr);
        // The window's own controls stand in its client area, which scrolls on a small screen.
        const QWidget* parent = widget->parentWidget();
        // A control laid directly on the client area counts as the window's own, so its row names
        // "Form1"; for the rest the name of the direct parent is compared.
        EXPECT_EQ(parent == form->clientArea() ? form->objectName() : parent->objectName(),
                  QString::fromLatin1(row.parent));
        // The caption is read by the kind of control. A row for something that is neither a
        // button, a group box nor a label would need its own branch, or its caption would go
        // unchecked.
        if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), row.caption);
        } else if (const auto* box = qobject_cast<QGroupBox*>(widget)) {
            EXPECT_EQ(box->title(), row.caption);
        } else if (const auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), row.caption);
        }
    }
    for (const char* name : {"Memo1", "Memo2", "Memo3", "Splitter1"}) {
        EXPECT_TRUE(control("GroupBox2")->isAncestorOf(control(name))) << name;
    }
    for (const char* name : {"ComboBox_F", "Button3", "Button4"}) {
        EXPECT_TRUE(control("TabSheet1")->isAncestorOf(control(name))) << name;
    }
    EXPECT_NE(form->findChild<kobrana::ui::TSkinData*>(QStringLiteral("SkinData1")), nullptr);
}

TEST_F(FormStartup, PlacesTheControlsOfFixedPosition) {
    struct Row {
        const char* name;
        QRect geometry;
    };
    // Each place is counted from the control's own parent: Button3 at 16, 32 is inside GroupBox1,
    // Button1 at 731, 452 in the client area.
    const std::vector<Row> rows = {
        {"StatusBar1", {0, 487, 814, 19}},     {"Button1", {731, 452, 75, 25}},
        {"Edit_SoftVer", {487, 454, 121, 20}}, {"Button2", {641, 452, 75, 25}},
        {"PageControl1", {0, 0, 814, 441}},    {"Button3", {16, 32, 75, 25}},
        {"ComboBox_F", {128, 34, 57, 20}},     {"CheckBox_shuziqianzhui", {280, 37, 97, 17}},
        {"Button4", {712, 32, 75, 25}},        {"CheckBox_ZiMuLu", {208, 37, 66, 17}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(control(row.name)->geometry(), row.geometry) << row.name;
    }
    EXPECT_EQ(control("Label2")->pos(), QPoint(20, 457));
    EXPECT_EQ(control("Label1")->pos(), QPoint(232, 184));
}

TEST_F(FormStartup, DockedControlsFillTheirPages) {
    const QWidget* page = control("TabSheet1");
    EXPECT_EQ(page->size(), QSize(806, 410));
    // The two groups share the page's height: 81 + 329 = 410, both at the full width of 806.
    EXPECT_EQ(control("GroupBox1")->geometry(), QRect(0, 0, 806, 81));
    EXPECT_EQ(control("GroupBox2")->geometry(), QRect(0, 81, 806, 329));
    // A page of a tab widget gets its size only when it is shown, so the second page is brought
    // forward before its group is measured and the first is put back for the columns.
    form->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(control("GroupBox3")->geometry(), QRect(0, 0, 806, 410));
    form->PageControl1->setCurrentIndex(0);

    // The three columns stand side by side in their group, the splitter between the first two.
    const QWidget* columns = control("GroupBox2");
    // geometry() counts from the direct parent, which need not be the group, so the corner is
    // mapped into the group's coordinates.
    const auto placeInColumns = [&](const char* name) {
        const QWidget* widget = control(name);
        return QRect(widget->mapTo(columns, QPoint(0, 0)), widget->size());
    };
    // Memo1 ends at 2 + 159 = 161, three pixels are left for the splitter, Memo2 runs from 164 to
    // 473 and Memo3 from there to 804; a border of 2 remains on the right, and below, as 15 + 312
    // = 327 of 329.
    EXPECT_EQ(placeInColumns("Memo1"), QRect(2, 15, 159, 312));
    EXPECT_EQ(placeInColumns("Memo2"), QRect(164, 15, 309, 312));
    EXPECT_EQ(placeInColumns("Memo3"), QRect(473, 15, 331, 312));
}

TEST_F(FormStartup, DraggingTheSplitterWidensOnlyTheFirstColumnAtTheCostOfTheLast) {
    auto* splitter = control<QSplitter>("Splitter1");
    QWidget* handle = splitter->handle(1);
    const int memo1 = control("Memo1")->width();
    const int memo2 = control("Memo2")->width();
    const int memo3 = control("Memo3")->width();

    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(60, 0));

    // The drag may be off by 2 pixels, but the widths must still balance exactly, so the last
    // column is checked against the measured change: 60 more for Memo1 leaves 331 - 60 = 271 for
    // Memo3.
    const int widened = control("Memo1")->width() - memo1;
    EXPECT_NEAR(widened, 60, 2);
    EXPECT_EQ(control("Memo2")->width(), memo2);
    EXPECT_EQ(control("Memo3")->width(), memo3 - widened);
}

TEST_F(FormStartup, ColumnsWrapAtTheirWidthWithBothScrollBarsAndStayEditable) {
    for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
        SCOPED_TRACE(name);
        auto* column = control<ColumnView>(name);
        EXPECT_EQ(column->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(column->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Wrapping leaves nothing beside the text to scroll to.
        EXPECT_FALSE(column->horizontalScrollBar()->isEnabled());
        // Forty times what fits in one row by the average width, so it wraps even if "x" is much
        // narrower: 159 pixels at 6 each give 40 * 159 / 6 = 1060 characters.
        const QString longLine(40 * column->width() / column->fontMetrics().averageCharWidth(),
                               QLatin1Char('x'));
        column->setText(longLine);
        EXPECT_GT(column->rowCount(0), 1);
        EXPECT_EQ(column->lineCount(), 1);
        // Memo1 has to be empty again, as the typing below expects nothing but its own text.
        column->clear();
    }
    auto* column = control<ColumnView>("Memo1");
    column->setFocus();
    QTest::keyClicks(column, QStringLiteral("typed"));
    EXPECT_EQ(column->text(), QStringLiteral("typed"));
}

TEST_F(FormStartup, ColumnsWearTheSkinsColoursAndSelection) {
    for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
        SCOPED_TRACE(name);
        const auto* column = control<ColumnView>(name);
        EXPECT_TRUE(column->property("skin").toBool());
        EXPECT_EQ(column->palette().color(QPalette::Highlight), QColor(0x3e, 0x72, 0xb4));
        EXPECT_EQ(column->palette().color(QPalette::HighlightedText), QColor(Qt::white));
        EXPECT_EQ(column->palette().color(QPalette::Text), QColor(0x1f, 0x2d, 0x3d));
    }
}

TEST_F(FormStartup, VersionFieldIsHiddenAndStatusBarHasTwoPanels) {
    const auto* version = control<QLineEdit>("Edit_SoftVer");
    EXPECT_TRUE(version->isHidden());
    EXPECT_EQ(version->text(), QStringLiteral("1.0.20131114"));

    const auto* status = control<StatusPanels>("StatusBar1");
    const QList<QLabel*> panels = status->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 2);
    // findChildren() does not promise left to right, so the panels are put in order by their x.
    const QLabel* first = panels[0]->x() < panels[1]->x() ? panels[0] : panels[1];
    const QLabel* second = first == panels[0] ? panels[1] : panels[0];
    EXPECT_EQ(first->width(), 250);
    EXPECT_GE(second->x(), first->x() + first->width());
    EXPECT_GE(second->x() + second->width(), status->width() - 8);
}

TEST_F(FormStartup, SloganIsRedWithTheHelpCursor) {
    const auto* slogan = control<QLabel>("Label2");
    EXPECT_EQ(slogan->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(slogan->cursor().shape(), Qt::WhatsThisCursor);
}

TEST_F(FormStartup, FontIsSimSunOrAnInstalledChineseFontAt12Pixels) {
    const QFont font = form->font();
    // pixelSize() is -1 for a font set in points, so this also holds the size independent of the
    // screen's resolution.
    EXPECT_EQ(font.pixelSize(), 12);
    // The font asked for may be replaced by another; QFontInfo tells which one is really used.
    const QFontInfo used(font);
    const QStringList installed = QFontDatabase::families();
    // The same font may be listed under its English or its Chinese name. Only where it is
    // installed must it be the one used; elsewhere a font that covers Simplified Chinese will do.
    if (installed.contains(QStringLiteral("SimSun")) ||
        installed.contains(QStringLiteral("宋体"))) {
        EXPECT_TRUE(used.family() == QStringLiteral("SimSun") ||
                    used.family() == QStringLiteral("宋体"))
            << used.family().toStdString();
    }
    EXPECT_TRUE(
        QFontDatabase::writingSystems(used.family()).contains(QFontDatabase::SimplifiedChinese))
        << used.family().toStdString();

    // Every character of every caption has a glyph, so none shows as a box.
    const QFontMetrics metrics(font);
    QString captions = form->windowTitle();
    for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        captions += button->text();
    }
    for (const QGroupBox* box : form->findChildren<QGroupBox*>()) captions += box->title();
    for (const QLabel* label : form->findChildren<QLabel*>()) captions += label->text();
    const QTabWidget* pages = control<QTabWidget>("PageControl1");
    for (int i = 0; i < pages->count(); ++i) captions += pages->tabText(i);
    for (const char32_t character : captions.toUcs4()) {
        EXPECT_TRUE(metrics.inFontUcs4(character))
            << "no glyph for U+" << std::hex << static_cast<unsigned>(character);
    }
}

TEST_F(FormStartup, TabKeyFollowsTheDefinitionsOrder) {
    // Button1 stands at both ends to show that the order closes into a ring: 13 names, reached
    // with 12 presses.
    const QStringList expected = {"Button1", "Button2",         "PageControl1",
                                  "Button3", "ComboBox_F",      "CheckBox_shuziqianzhui",
                                  "Button4", "CheckBox_ZiMuLu", "CheckBox_xiangduilujing",
                                  "Memo1",   "Memo2",           "Memo3",
                                  "Button1"};
    form->activateWindow();
    form->Button1->setFocus();
    // A control's inner parts (a tab bar, a text area's viewport) stand for the control.
    const auto focusedControl = [&] {
        // Goes up from the focused widget to the nearest one in the list, so a column answers with
        // its own name and not with PageControl1 further up. An empty name, if there is none,
        // shows as a gap in the comparison.
        for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
             widget = widget->parentWidget()) {
            if (expected.contains(widget->objectName())) return widget->objectName();
        }
        return QString();
    };
    QStringList order = {focusedControl()};
    // Each pass adds a name, even an empty one, so the loop ends although the focus may be stuck.
    while (order.size() < expected.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focusedControl();
    }
    EXPECT_EQ(order, expected);
}

// The focus starts where Tab starts, on 退出, so that Space right after start ends the program.
TEST_F(FormStartup, TheFocusStartsOnExitAndSpaceThereCloses) {
    form->activateWindow();
    // Without an active window QApplication::focusWidget() is null, so the activation has to be
    // over before the focus is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(QApplication::focusWidget(), form->Button1);
    // A button is clicked when Space is let go; keyClick() sends both the press and the release.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
