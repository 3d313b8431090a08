#include "form_test_support.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTest>

#include "ui/Unit1.h"

namespace kobrana::ui::testing {

QPlainTextEdit* ColumnWidget(const TForm1& form, const char* memoName) {
    return form.findChild<QPlainTextEdit*>(QString::fromLatin1(memoName));
}

QStringList ColumnLines(const TForm1& form, const char* memoName) {
    const QPlainTextEdit* column = ColumnWidget(form, memoName);
    if (column == nullptr || column->document()->isEmpty()) return {};
    return column->toPlainText().split(QLatin1Char('\n'));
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

}  // namespace kobrana::ui::testing
