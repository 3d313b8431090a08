// The window on the screen that this run's environment gives (see CMakeLists.txt): where the
// whole window fits, it is exactly as defined; where it does not, it stays on the screen, keeps
// its layout and scrolls, so that every control can still be reached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

#include "../qt_printers.h"
#include "ui/Unit1.h"
#include "ui/clickable_label.h"
#include "ui/column_view.h"
#include "ui/status_panels.h"

namespace {

const QSize kDefinedSize(814, 506);

bool ExpectedToFit() { return qEnvironmentVariable("KOBRANA_EXPECT_FIT") == QStringLiteral("yes"); }

// Whether all of `control` is in the part of the client area that the window shows.
bool IsShown(const TForm1& form, const QWidget* control) {
    const QWidget* viewport = form.clientScroll()->viewport();
    const QRect place(control->mapTo(viewport, QPoint(0, 0)), control->size());
    return viewport->rect().contains(place);
}

class WindowFit : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(qEnvironmentVariableIsSet("KOBRANA_EXPECT_FIT"))
            << "run through CTest, which sets the screen";
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(WindowFit, StaysInsideTheScreenAndKeepsItsLayout) {
    const QRect available = form->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(form->frameGeometry()))
        << "window " << form->frameGeometry().x() << ',' << form->frameGeometry().y() << ' '
        << form->frameGeometry().width() << 'x' << form->frameGeometry().height() << " on "
        << available.x() << ',' << available.y() << ' ' << available.width() << 'x'
        << available.height();
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the window became resizable";
    EXPECT_EQ(form->clientArea()->size(), kDefinedSize);
    EXPECT_EQ(form->Button1->geometry(), QRect(731, 452, 75, 25));
    EXPECT_EQ(form->StatusBar1->geometry(), QRect(0, 487, 814, 19));
}

TEST_F(WindowFit, IsAsDefinedWhereItFitsAndScrollsWhereItDoesNot) {
    const QScrollArea* scroll = form->clientScroll();
    if (ExpectedToFit()) {
        EXPECT_EQ(form->size(), kDefinedSize);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_TRUE(IsShown(*form, form->StatusBar1));
        EXPECT_TRUE(IsShown(*form, form->Button1));
        return;
    }
    EXPECT_TRUE(form->width() < kDefinedSize.width() || form->height() < kDefinedSize.height())
        << form->width() << 'x' << form->height();
    // The window takes all the room there is.
    const QSize room =
        form->screen()->availableGeometry().size().shrunkBy(form->windowHandle()->frameMargins());
    EXPECT_TRUE(form->width() == room.width() || form->height() == room.height());
    EXPECT_FALSE(IsShown(*form, form->StatusBar1) && IsShown(*form, form->Button1))
        << "the window shows everything, so it should have had room for it";
    // Scrolling reaches every part of the client area, the status bar's right end included.
    const QSize viewport = scroll->viewport()->size();
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(),
              std::max(0, kDefinedSize.width() - viewport.width()));
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
              std::max(0, kDefinedSize.height() - viewport.height()));
    for (QWidget* control :
         std::vector<QWidget*>{form->Button1, form->Button3, form->Button4, form->Label2}) {
        SCOPED_TRACE(control->objectName().toStdString());
        form->clientScroll()->ensureWidgetVisible(control, 0, 0);
        EXPECT_TRUE(IsShown(*form, control));
    }
}

TEST_F(WindowFit, TabBringsTheFocusedControlIntoView) {
    form->activateWindow();
    form->clientScroll()->ensureWidgetVisible(form->Button3, 0, 0);
    // Memo3 is the last control in the Tab order; Tab goes on to 退出 at the bottom right.
    form->Memo3->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(form->Button1->hasFocus());
    EXPECT_TRUE(IsShown(*form, form->Button1));
}

}  // namespace
