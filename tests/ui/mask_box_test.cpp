// The mask box: typed masks stay as typed, presets drop down, Return starts 生成, and a mask too
// wide for the box shows in its tooltip.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "listing/mask/mask_help.h"
#include "tests/ui/fixture_files.h"
#include "tests/ui/form_test_support.h"
#include "tests/ui/qt_printers.h"
#include "ui/Unit1.h"

namespace {

using kobrana::ui::testing::FixtureFiles;

class MaskBox : public kobrana::ui::testing::ListingForm {
  protected:
    void SetUp() override {
        // The base class builds the window, so it must run before the pointers below are taken
        // from it.
        ListingForm::SetUp();
        mask = form->ComboBox_F;
        edit = mask->lineEdit();
        mask->setFocus();
    }
    // Keys go to the box, which has the focus and hands them to its text field, as on screen.
    // Chinese comes from an input method, as one is needed to type it.
    void typeMask(const QString& typed) {
        // Both ways of typing below replace the selected text, so the earlier mask disappears.
        edit->selectAll();
        bool ascii = true;
        // One character of 0x80 or above sends the whole text as a single commit: "照片*.jpg"
        // arrives in one piece, its ASCII part included.
        for (const QChar character : typed) ascii = ascii && character.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(mask, typed);
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(typed);
            QCoreApplication::sendEvent(edit, &composed);
        }
    }
    // Picks a preset the way a user does with the keyboard: open the list, walk down, confirm.
    void choosePresetBelow(int steps) {
        // Alt+Down opens the list of a combo box; the steps below then count from its current
        // entry, not from the top.
        QTest::keyClick(mask, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView* list = mask->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000))
            << "the preset list did not drop down";
        for (int i = 0; i < steps; ++i) QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        // Waits for the list to close, so that keys sent next meet the box and not an open list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000));
    }

    QComboBox* mask = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(MaskBox, TypedTextStaysExactlyAsTypedWhileTypingAndAfterLeaving) {
    // Each a prefix of a preset, a preset in other case, or a preset with more after it.
    for (const QString typed : {"*.t", "*", "*.", "*.TXT", "*.JPG", "*.txt2", "*.h;*.c"}) {
        SCOPED_TRACE(typed.toStdString());
        typeMask(typed);
        EXPECT_EQ(mask->currentText(), typed);
        // Inline completion would add the rest of a preset as selected text: "*.t" would become
        // "*.txt" with "xt" selected.
        EXPECT_FALSE(edit->hasSelectedText()) << "a completion was offered";
        // Leaving is tested as well because an editable combo box can then swap the typed text for
        // an entry that differs only in case, such as "*.txt" for "*.TXT".
        QTest::keyClick(mask, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), mask);
        EXPECT_EQ(mask->currentText(), typed);
        mask->setFocus();
    }
}

TEST_F(MaskBox, PresetsDropDownAndCanBeChosen) {
    choosePresetBelow(2);
    EXPECT_EQ(mask->currentText(), QStringLiteral("*.jpg"));
    // Typing does not move the current entry. It is still "*.jpg" from the first choice, so one
    // step down gives "*.gif", although the box shows "*.t".
    typeMask(QStringLiteral("*.t"));
    choosePresetBelow(1);
    EXPECT_EQ(mask->currentText(), QStringLiteral("*.gif"));
}

TEST_F(MaskBox, ReturnStartsGenerateButChoosingAPresetDoesNot) {
    QSignalSpy generate(form->Button4, &QPushButton::clicked);
    choosePresetBelow(1);
    // The Return that confirmed the preset must stay with the list and not reach the default
    // button.
    EXPECT_EQ(generate.count(), 0);
    QTest::keyClick(mask, Qt::Key_Return);
    EXPECT_EQ(generate.count(), 1);
    // Qt reports the keypad's Enter as a key of its own, apart from Return, so it needs its own
    // check.
    QTest::keyClick(mask, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(generate.count(), 2);
    EXPECT_EQ(mask->currentText(), QStringLiteral("*.txt"));
}

TEST_F(MaskBox, GenerateIsTheDefaultOfTheWholeOptionsGroupButABrowseButtonPressesItself) {
    EXPECT_TRUE(form->Button4->isDefault());
    struct Row {
        QWidget* control;
        int generated;
        size_t browsed;
    };
    const std::vector<Row> rows = {
        {form->CheckBox_ZiMuLu, 1, 0},
        {form->CheckBox_shuziqianzhui, 1, 0},
        {form->Button4, 1, 0},
        {form->Button3, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        QSignalSpy generate(form->Button4, &QPushButton::clicked);
        // Requests add up over the rows, so each row is judged by the increase: the browse
        // button's row should raise the number by 1, the others by 0.
        const size_t browsedBefore = dialog.requests().size();
        // Queues an answer only where a chooser should open, so that none is left over for a later
        // row.
        if (row.browsed != 0) dialog.cancel();
        row.control->setFocus();
        QTest::keyClick(row.control, Qt::Key_Return);
        EXPECT_EQ(generate.count(), row.generated);
        EXPECT_EQ(dialog.requests().size() - browsedBefore, row.browsed);
    }
    // Return with a modifier is not the default action.
    QSignalSpy generate(form->Button4, &QPushButton::clicked);
    QTest::keyClick(mask, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(generate.count(), 0);
}

TEST_F(MaskBox, ReturnListsWithTheMaskAsTyped) {
    const FixtureFiles tree{"a.txt", "b.t"};
    dialog.choose(tree.root());
    browse();
    mask->setFocus();
    typeMask(QStringLiteral("*.t"));
    QTest::keyClick(mask, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel(0) == QStringLiteral("共1个文件名"); }, 5000))
        << panel(0).toStdString();
}

TEST_F(MaskBox, KeepsItsSizeAndItsTooltipTellsTheRulesAndAMaskTooWideForIt) {
    const QRect place = mask->geometry();
    // The box keeps this place and size whatever is typed, which is why a longer mask has to
    // appear in the tooltip.
    EXPECT_EQ(place, QRect(128, 34, 57, 20));
    struct Row {
        QString typed;
        bool tooWide;
    };
    // The rows share one box, so the short "*.c" after a long mask also checks that the tooltip
    // drops the earlier mask again.
    const std::vector<Row> rows = {
        {"*.*", false},
        {"*.jpeg;*.png;*.gif;*.webp", true},
        {"*.c", false},
        {"照片*.jpg", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        typeMask(row.typed);
        EXPECT_EQ(mask->geometry(), place);
        // The second argument says whether the mask fits, hence the negation of tooWide.
        EXPECT_EQ(mask->toolTip(), QString::fromStdString(kobrana::MaskBoxToolTip(
                                       row.typed.toStdString(), !row.tooWide)));
        EXPECT_TRUE(mask->toolTip().contains(QStringLiteral("不区分大小写")));
    }
    choosePresetBelow(1);
    EXPECT_FALSE(mask->toolTip().contains(QStringLiteral("当前掩码"))) << "a preset fits the box";
}

TEST_F(MaskBox, MasksUsedWithGenerateGoAboveThePresetsAndStayAsTyped) {
    const FixtureFiles tree{"a.txt", "b.md"};
    dialog.choose(tree.root());
    browse();
    // Reads the box anew at each call, so the same helper shows the list before and after a run.
    const auto entries = [this] {
        QStringList shown;
        for (int i = 0; i < mask->count(); ++i) shown << mask->itemText(i);
        return shown;
    };
    const QStringList presets{"*.*", "*.txt", "*.jpg", "*.gif", "*.png", "*.rar"};
    EXPECT_EQ(entries(), presets);
    typeMask(QStringLiteral("*.md"));
    generate();
    typeMask(QStringLiteral("*.TXT;*.md"));
    generate();
    EXPECT_EQ(mask->currentText(), QStringLiteral("*.TXT;*.md"));
    // The newest mask stands first, and the presets keep their order below the used ones.
    EXPECT_EQ(entries(), QStringList({"*.TXT;*.md", "*.md"}) + presets);
    // "*.TXT" matches a.txt regardless of case and "*.md" matches b.md, which makes two files.
    EXPECT_EQ(panel(0), QStringLiteral("共2个文件名"));
    // A used mask chosen again moves back to the top.
    choosePresetBelow(1);
    // The current entry was "*.TXT;*.md" at the top, so one step down reaches "*.md".
    EXPECT_EQ(mask->currentText(), QStringLiteral("*.md"));
    generate();
    // The reused mask moves instead of being added again: the list still has 2 used masks and 6
    // presets, 8 entries in all.
    EXPECT_EQ(entries(), QStringList({"*.md", "*.TXT;*.md"}) + presets);
}

TEST_F(MaskBox, BlanksInsteadOfSeparatorsThatListNothingGetAHint) {
    const FixtureFiles tree{"a.txt", "b.md"};
    dialog.choose(tree.root());
    browse();
    // A blank does not separate masks, so this is one mask that matches neither file. The panel
    // then shows the hint in place of a count of 0; the same masks joined by ';' find both files.
    typeMask(QStringLiteral("*.txt *.md"));
    generate();
    EXPECT_EQ(panel(0), QStringLiteral("多个掩码请用 ; 分隔"));
    typeMask(QStringLiteral("*.txt;*.md"));
    generate();
    EXPECT_EQ(panel(0), QStringLiteral("共2个文件名"));
}

}  // namespace
