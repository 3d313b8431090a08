// Stopping a listing while it runs: Esc, the window's close button and 退出 end the scan at once,
// other input is dropped, and a stopped run never looks complete.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"

namespace {

using kobrana::ui::testing::ColumnLines;
using kobrana::ui::testing::FixtureFiles;

// Enough directories that the scan is still going when it first lets the window handle events.
void AddManyDirectories(const FixtureFiles& tree) {
    // 400 directories with two files each make the 800 files that the complete runs below are
    // expected to count.
    for (int directory = 0; directory < 400; ++directory) {
        const QString name = QStringLiteral("d%1/").arg(directory);
        tree.add(name + QStringLiteral("a.txt"));
        tree.add(name + QStringLiteral("b.txt"));
    }
}

// Posts the click instead of sending it, so it waits in the queue until something processes
// events. Qt takes ownership of posted events and deletes them after delivery.
void PostClick(QWidget* widget) {
    const QPointF centre = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(centre);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QCoreApplication::postEvent(
            widget,
            new QMouseEvent(type, centre, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
}

// The text is what a line edit would insert for the key. It stays empty for keys such as Esc that
// type nothing.
void PostKey(QWidget* widget, int key, const QString& text = {}) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

class StoppingARun : public kobrana::ui::testing::ListingForm {
  protected:
    // The answer is queued before browse(), which opens the chooser. This leaves exactly one
    // recorded request, and the test of dropped input counts on that. Sub directories are switched
    // on because every file lies one level below the root.
    void SetUp() override {
        ListingForm::SetUp();
        AddManyDirectories(tree);
        dialog.choose(tree.root());
        browse();
        form->CheckBox_ZiMuLu->setChecked(true);
    }
    // Input posted now reaches the window only once the run has started.
    void generateAfterPosting(const std::function<void()>& post) {
        post();
        generate();
    }
    void expectStopped() const {
        // How far the scan gets before it stops varies, so the text is checked around the number,
        // as in 已停止，已找到 12 个文件. The path panel and the three columns must be empty, so that a
        // partial listing is not mistaken for a full one.
        EXPECT_TRUE(panel(0).startsWith(QStringLiteral("已停止，已找到 ")))
            << panel(0).toStdString();
        EXPECT_TRUE(panel(0).endsWith(QStringLiteral(" 个文件"))) << panel(0).toStdString();
        EXPECT_TRUE(panel(1).isEmpty()) << panel(1).toStdString();
        for (const char* column : {"Memo1", "Memo2", "Memo3"}) {
            EXPECT_TRUE(ColumnLines(*form, column).isEmpty()) << column;
        }
    }

    // Starts empty and is filled in SetUp. GoogleTest builds a new fixture object for each test,
    // so no test sees another's files.
    FixtureFiles tree;
};

TEST_F(StoppingARun, EscStopsTheRunAndTheWindowStaysUsable) {
    generateAfterPosting([&] { PostKey(form->Button4, Qt::Key_Escape); });
    expectStopped();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Button4->isEnabled());

    // The next run is not stopped by the last one's Esc.
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    EXPECT_EQ(panel(0), QStringLiteral("共800个文件名"));
    EXPECT_EQ(ColumnLines(*form, "Memo1").size(), 800);
}

TEST_F(StoppingARun, ClosingTheWindowOrExitStopsTheRunAndCloses) {
    // Both ways only queue their action. Closing directly would hide the window before the run has
    // begun, and nothing would be stopped.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"close button",
         [&] { QMetaObject::invokeMethod(form.get(), "close", Qt::QueuedConnection); }},
        {"退出", [&] { PostClick(form->Button1); }},
    };
    for (const auto& [way, post] : ways) {
        SCOPED_TRACE(way);
        // The first row leaves the window closed, so it is shown again before the next one.
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        generateAfterPosting(post);
        EXPECT_FALSE(form->isVisible());
        expectStopped();
    }
}

TEST_F(StoppingARun, OtherInputDuringARunIsDroppedAndGenerateLooksDisabled) {
    // Starts as true, so the test also fails if the timer never fires during the run. The zero
    // timer goes off when the running scan first lets events through.
    bool generateEnabledDuringRun = true;
    QTimer::singleShot(0, form.get(),
                       [&] { generateEnabledDuringRun = form->Button4->isEnabled(); });
    // Matches the whole tree, so the run still counts 800, and it gives the mask a known text in
    // which a typed x would show.
    form->ComboBox_F->setEditText(QStringLiteral("*.txt"));
    generateAfterPosting([&] {
        PostClick(form->Button3);  // would open the folder chooser
        PostClick(form->CheckBox_shuziqianzhui);
        PostKey(form->ComboBox_F->lineEdit(), Qt::Key_X, QStringLiteral("x"));
        PostClick(form->Button4);  // would queue a second run
    });
    EXPECT_FALSE(generateEnabledDuringRun);
    EXPECT_EQ(dialog.requests().size(), 1u) << "only the first browse opened the chooser";
    EXPECT_FALSE(form->CheckBox_shuziqianzhui->isChecked());
    EXPECT_EQ(form->ComboBox_F->currentText(), QStringLiteral("*.txt"));
    EXPECT_EQ(panel(0), QStringLiteral("共800个文件名"));
    EXPECT_TRUE(form->Button4->isEnabled());

    // Nothing was kept back to act once the run is over.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.requests().size(), 1u);
    EXPECT_FALSE(form->CheckBox_shuziqianzhui->isChecked());
}

TEST_F(StoppingARun, FocusReturnsToGenerateAfterARunStartedFromTheKeyboard) {
    // Qt moves the focus away from a widget that gets disabled, and a run disables this button.
    // The focus must therefore be put back when the run ends.
    form->Button4->setFocus();
    QTest::keyClick(form->Button4, Qt::Key_Space);
    EXPECT_EQ(panel(0), QStringLiteral("共800个文件名"));
    EXPECT_TRUE(form->Button4->hasFocus());
}

TEST_F(StoppingARun, FocusComesBackAlsoInAWindowThatIsNotActive) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->Button4->setFocus();
    // hasFocus() is false in a window that is not active, so this test asks the form for its
    // focusWidget(), which is remembered for the window even while another one is active.
    ASSERT_EQ(form->focusWidget(), form->Button4);
    generate();
    EXPECT_EQ(panel(0), QStringLiteral("共800个文件名"));
    EXPECT_EQ(form->focusWidget(), form->Button4);
}

TEST_F(StoppingARun, InputsAreGreyedDuringARunAndComeBackAsTheyWereFocusIncluded) {
    // A check box added to the options later is greyed as well; one disabled before stays so.
    auto* laterOption = new QCheckBox(QStringLiteral("later"), form->GroupBox1);
    // Left out of the list below, whose controls must be enabled again after the run. It shows
    // that the end of a run restores the earlier state and does not simply enable everything.
    auto* disabledOption = new QCheckBox(QStringLiteral("disabled"), form->GroupBox1);
    disabledOption->setEnabled(false);
    const std::vector<std::pair<const char*, QWidget*>> greyed = {
        {"浏览目录", form->Button3},
        {"mask box", form->ComboBox_F},
        {"数字前缀", form->CheckBox_shuziqianzhui},
        {"子目录", form->CheckBox_ZiMuLu},
        {"later check box", laterOption},
        {"生成", form->Button4},
        {"page tabs", form->PageControl1->tabBar()},
    };
    // Filled in the order of greyed, so the same index means the same control in both lists. The
    // size check after the run guards that indexing, as the list stays empty if the timer did not
    // fire in time.
    std::vector<bool> enabledDuringRun;
    bool exitEnabledDuringRun = false;
    bool columnsEnabledDuringRun = false;
    QTimer::singleShot(0, form.get(), [&] {
        for (const auto& [name, control] : greyed) enabledDuringRun.push_back(control->isEnabled());
        // Exit must stay usable because it is one of the ways to stop a run. The column stays
        // enabled too.
        exitEnabledDuringRun = form->Button1->isEnabled();
        columnsEnabledDuringRun = form->Memo1->isEnabled();
    });
    // The final hasFocus() check needs an active window.
    form->activateWindow();
    QLineEdit* maskText = form->ComboBox_F->lineEdit();
    maskText->setFocus();
    // The run starts from the mask's own line edit, so the focus sits in a control that is greyed
    // during the run and has to come back to it.
    QTest::keyClick(maskText, Qt::Key_Return);
    ASSERT_EQ(panel(0), QStringLiteral("共800个文件名")) << "Return did not start a run";

    ASSERT_EQ(enabledDuringRun.size(), greyed.size()) << "the run did not let the window in";
    for (std::size_t index = 0; index < greyed.size(); ++index) {
        SCOPED_TRACE(greyed[index].first);
        EXPECT_FALSE(enabledDuringRun[index]);
        EXPECT_TRUE(greyed[index].second->isEnabled());
    }
    EXPECT_TRUE(exitEnabledDuringRun);
    EXPECT_TRUE(columnsEnabledDuringRun);
    EXPECT_FALSE(disabledOption->isEnabled());
    EXPECT_TRUE(maskText->hasFocus());
}

}  // namespace
