// The box that shows an address that could not be opened shows all of it: the box widens to the
// address, as far as the screen allows.
#include "ui/link_failure_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <vector>

#include "tests/ui/qt_printers.h"
#include "ui/window_font.h"

namespace {

using kobrana::ui::LinkFailureBox;

// Whether the field shows its whole text: moving the cursor from its start to its end moves it
// by the whole text's width, so the text did not scroll. The field scrolls as it paints.
bool ShowsWholeText(QLineEdit& field) {
    const auto cursorAt = [&](qsizetype position) {
        field.setCursorPosition(static_cast<int>(position));
        static_cast<void>(field.grab());
        return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int start = cursorAt(0);
    const int end = cursorAt(field.text().size());
    return end - start == field.fontMetrics().horizontalAdvance(field.text()) &&
           end < field.width();
}

TEST(LinkFailureBox, ShowsTheWholeAddress) {
    QWidget owner;
    owner.setFont(kobrana::ui::WindowFont());
    owner.show();
    const std::vector<QString> addresses = {
        QStringLiteral("http://www.vennoria.example/?qq=Kobrana1.0.20131114"),
        QStringLiteral("http://www.vennoria.example/Links/Go.asp?ID=Ng&qq=Kobrana1.0.20131114"),
        QStringLiteral("https://downloads.publisher-of-kobrana.example.org/Links/Go.asp?ID=Ng&"
                       "qq=Kobrana1.0.20131114&from=about-page&lang=zh-CN"),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        LinkFailureBox box(address, &owner);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(ShowsWholeText(*box.addressField()));
        EXPECT_LE(box.frameGeometry().width(), box.screen()->availableGeometry().width());
    }
}

TEST(LinkFailureBox, AnAddressWiderThanTheScreenScrollsInsideTheBox) {
    QWidget owner;
    owner.show();
    LinkFailureBox box(QStringLiteral("http://www.vennoria.example/?q=") + QString(3000, 'x'),
                       &owner);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_LE(box.frameGeometry().width(), box.screen()->availableGeometry().width());
    EXPECT_FALSE(ShowsWholeText(*box.addressField()));
}

}  // namespace
