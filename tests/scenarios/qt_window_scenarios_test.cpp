// The window scenarios played on the Qt window, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "fixture_files.h"
#include "form_test_support.h"
#include "tests/scenarios/scenario_player.h"
#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/find_bar.h"
#include "ui/status_panels.h"

namespace kobrana::scenarios {
namespace {

using ui::ColumnView;
using ui::testing::ColumnWidget;
using ui::testing::FixtureFiles;

// The table is indexed by the value of Key, so its entries must stand in the order of that enum; a
// new key needs its entry at the matching place.
Qt::Key QtKeyOf(Key key) {
    static const Qt::Key kKeys[] = {Qt::Key_Tab,    Qt::Key_Return,   Qt::Key_Escape, Qt::Key_Space,
                                    Qt::Key_Right,  Qt::Key_Left,     Qt::Key_Home,   Qt::Key_End,
                                    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F3,     Qt::Key_F};
    return kKeys[static_cast<int>(key)];
}

// Each flag is tested by itself, so kShift and kControl together give both modifiers, and other
// bits are ignored.
Qt::KeyboardModifiers QtModifiersOf(unsigned modifiers) {
    Qt::KeyboardModifiers qt;
    if (modifiers & kShift) qt |= Qt::ShiftModifier;
    if (modifiers & kControl) qt |= Qt::ControlModifier;
    return qt;
}

// The quotes make an empty text visible in a failure message.
std::string Shown(const QString& text) { return '"' + text.toStdString() + '"'; }

// Serves as both the test fixture and the driver that Play calls through act, check and soon. The
// parameter is an index into WindowScenarios().
class QtWindowScenarios : public ui::testing::ListingForm,
                          public ::testing::WithParamInterface<std::size_t> {
  public:
    // Play calls this for expectation steps too; they reach the default case and do nothing.
    void act(const Step& step) {
        switch (step.op) {
            case Op::Click:
                QTest::mouseClick(control(step.control), Qt::LeftButton);
                return;
            case Op::Press: {
                const Qt::Key key = QtKeyOf(step.key);
                QWidget* focus = QApplication::focusWidget();
                // Shift+Tab comes as Backtab, as a keyboard gives it.
                const Qt::Key sent =
                    key == Qt::Key_Tab && (step.modifiers & kShift) ? Qt::Key_Backtab : key;
                // With no focused widget the key goes to the form itself. Shift stays among the
                // modifiers even when Backtab is sent.
                QTest::keyClick(focus != nullptr ? focus : form.get(), sent,
                                QtModifiersOf(step.modifiers));
                return;
            }
            case Op::Type:
                // Typing goes wherever the focus is, so an earlier step must have placed it.
                QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(step.text));
                return;
            case Op::Focus:
                control(step.control)->setFocus(Qt::OtherFocusReason);
                return;
            case Op::Check:
                // Sets the box on rather than toggling it, so a repeated step leaves it on. The
                // cast is unchecked: the step must name a check box.
                static_cast<QCheckBox*>(control(step.control))->setChecked(true);
                return;
            case Op::Choose:
                // The answer is given to the dialog before browse() is called, so it is in place
                // when the dialog is asked.
                dialog.choose(folder(step.folder));
                browse();
                return;
            case Op::SetText:
                column(step.control)->setText(QString::fromStdString(step.text));
                // Gives later caret steps a fixed start, wherever setText leaves the caret.
                column(step.control)->setCaretOffset(0);
                return;
            case Op::SetWrapping:
                // Wrapping is set on all three columns at once; any number but 0 turns it on.
                for (const char* memo : {"Memo1", "Memo2", "Memo3"}) {
                    ColumnWidget(*form, memo)->setWrapsLines(step.number != 0);
                }
                return;
            case Op::Close:
                form->close();
                return;
            default:
                return;
        }
    }

    // Returns an empty string when the step holds, otherwise what was found. Input steps reach the
    // default case and so count as held, which lets Play check each step it acts on.
    std::string check(const Step& step) const {
        switch (step.op) {
            case Op::ExpectFocus: {
                const std::string focus = focusName();
                if (focus == step.control) return {};
                return "the focus is on \"" + focus + "\", not on " + step.control;
            }
            case Op::ExpectEnabled:
                // The number is read as yes or no: 1 wants the control enabled, 0 wants it greyed.
                // The message names the state found, which is the opposite.
                if (enabled(step.control) == (step.number != 0)) return {};
                return step.control + (step.number != 0 ? " is greyed" : " is not greyed");
            case Op::ExpectPanel:
            case Op::ExpectPanelStart: {
                // Here the number picks the panel and the text is the expectation, matched whole
                // or only at the start, for panels whose ending can vary.
                const QString text = panel(static_cast<int>(step.number));
                const QString expected = QString::fromStdString(step.text);
                const bool matches =
                    step.op == Op::ExpectPanel ? text == expected : text.startsWith(expected);
                if (matches) return {};
                return "panel " + std::to_string(step.number) + " reads " + Shown(text);
            }
            case Op::ExpectCaret: {
                const qsizetype caret = column(step.control)->caretOffset();
                if (caret == step.number) return {};
                return "the caret is at " + std::to_string(caret) + ", not at " +
                       std::to_string(step.number);
            }
            case Op::ExpectSelection: {
                const QString selected = column(step.control)->selectedText();
                if (selected == QString::fromStdString(step.text)) return {};
                return "the selection is " + Shown(selected);
            }
            case Op::ExpectCaretLineAfter:
            case Op::ExpectCaretLineBefore: {
                const auto line = column(step.control)->caretPosition().line;
                const bool fits =
                    step.op == Op::ExpectCaretLineAfter ? line > step.number : line < step.number;
                if (fits) return {};
                return "the caret is on line " + std::to_string(line);
            }
            case Op::ExpectClosed:
                // Closed means no longer visible; the form object itself must still exist to be
                // asked.
                if (!form->isVisible()) return {};
                return "the window is still open";
            default:
                return {};
        }
    }

    // Play calls this before the step that starts a run, and the 100 ms let that step get going.
    // The timer then fires from whichever event loop is turning, the run's own included. With the
    // form as context, it is dropped if the form is destroyed first.
    void soon(std::function<void()> play) { QTimer::singleShot(100, form.get(), std::move(play)); }

  protected:
    void SetUp() override {
        ListingForm::SetUp();
        // Qt reports a focus widget only while one of the program's windows is active, so key and
        // focus steps would miss without this wait. The base SetUp comes first because the form
        // must exist.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

  private:
    // Finds a widget by its scenario name. "FindBar" is mapped by hand and names starting with
    // "Memo" go to the column lookup; others are object names, and an unknown one gives null.
    QWidget* control(const std::string& name) const {
        if (name == "FindBar") return form->FindBar1;
        if (name.rfind("Memo", 0) == 0) return column(name);
        return form->findChild<QWidget*>(QString::fromStdString(name));
    }
    ColumnView* column(const std::string& name) const { return ColumnWidget(*form, name.c_str()); }
    bool enabled(const std::string& name) const {
        // What a run greys of the page control is its tabs.
        if (name == "PageControl1") return form->PageControl1->tabBar()->isEnabled();
        return control(name)->isEnabled();
    }
    std::string focusName() const {
        QWidget* focus = QApplication::focusWidget();
        // Asked first, so a focus on any widget inside the bar is reported as the bar, whatever
        // that widget is called.
        if (focus != nullptr && form->FindBar1->isAncestorOf(focus)) return "FindBar";
        // Climbs from the focused widget to the nearest one with a usable name. Looking that name
        // up from the form must lead back to the same widget, so a name shared with an earlier
        // match is passed over.
        for (QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
            const QString name = widget->objectName();
            // Qt names the parts of its own widgets, such as a tab widget's tabs, "qt_…".
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) &&
                form->findChild<QWidget*>(name) == widget) {
                return name.toStdString();
            }
        }
        // Reached when nothing has the focus or no named widget lies on the way up. The form
        // itself doesn't count, as findChild looks only below it.
        return {};
    }
    QString folder(Folder which) const {
        switch (which) {
            case Folder::Small:
                return small_.path(QStringLiteral("small"));
            case Folder::Other:
                return small_.path(QStringLiteral("other"));
            default:
                // The slow tree's path is fixed when the test is built; the other two folders come
                // from this fixture's own files.
                return QStringLiteral(KOBRANA_SLOW_TREE);
        }
    }

    // A member, so each scenario gets its own files, and they last as long as the fixture: two in
    // "small", one in "other".
    FixtureFiles small_{"small/a.txt", "small/b.txt", "other/c.txt"};
};

TEST_P(QtWindowScenarios, Plays) {
    const Scenario& scenario = WindowScenarios()[GetParam()];
    // Passes this window's own fault mark; when it is set, the scenario must fail for the test to
    // pass.
    ExpectPlays(scenario, *this, scenario.fault.qt);
}

// The range leaves out its end, so 12 scenarios would give 0 to 11. The list is read while tests
// are being registered, so it must be ready before main runs.
INSTANTIATE_TEST_SUITE_P(WindowScenarios, QtWindowScenarios,
                         ::testing::Range<std::size_t>(0, WindowScenarios().size()),
                         ScenarioTestName);

}  // namespace
}  // namespace kobrana::scenarios
