/*
 * Drives the main window the way a user would and reads back what it shows. Columns are found by
 * object name, buttons are pressed with simulated mouse clicks, and captions are read through the
 * accessibility interface. SetUp empties the global SelectedDir before it builds the window, so
 * that a directory chosen in one test does not carry over to the next.
 */
#include "tests/ui/form_test_support.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include "ui/Unit1.h"
#include "ui/column_view.h"
#include "ui/status_panels.h"

namespace kobrana::ui::testing {

ColumnView* ColumnWidget(const TForm1& form, const char* memoName) {
    return form.findChild<ColumnView*>(QString::fromLatin1(memoName));
}

QStringList ColumnLines(const TForm1& form, const char* memoName) {
    const ColumnView* column = ColumnWidget(form, memoName);
    // Splitting an empty string would give a list with one empty entry, so an empty column returns
    // early.
    if (column == nullptr || column->lineCount() == 0) return {};
    return column->text().split(QLatin1Char('\n'));
}

QString ShownCaption(const QWidget* groupBox) {
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(const_cast<QWidget*>(groupBox));
    return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
}

ShownForm::ShownForm() = default;
ShownForm::~ShownForm() = default;

void ShownForm::SetUp() {
    SelectedDir.clear();
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void ListingForm::browse() { QTest::mouseClick(form->Button3, Qt::LeftButton); }

void ListingForm::generate() { QTest::mouseClick(form->Button4, Qt::LeftButton); }

QString ListingForm::panel(int index) const { return form->StatusBar1->panelText(index); }

}  // namespace kobrana::ui::testing
