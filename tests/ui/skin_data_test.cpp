// The skin: which controls it draws in its own look and which it leaves to the platform.
#include "ui/skin_data.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "ui/Unit1.h"
#include "ui/window_font.h"

namespace {

using kobrana::ui::TSkinData;

// Renders the widget into an image; comparing two images compares size and pixels, which is how
// these tests tell one look from another.
QImage Picture(QWidget* widget) { return widget->grab().toImage(); }

// A form with two identical buttons and an edit field, and beside it in the same window (so
// that both are drawn as active or inactive alike) a button of the platform's look.
class SkinnedForm : public ::testing::Test {
  protected:
    // Members are initialised in the order they are declared, so window must stay before form, and
    // form before skin, because each is used to make the next.
    SkinnedForm() : form(new QWidget(&window)), skin(new TSkinData(form)) {
        window.setFont(kobrana::ui::WindowFont());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(form);
        // A child of the window and not of the form, so it lies outside the widget the skin was
        // made for and keeps the platform's look.
        referenceButton = AddButton(&window);
        layout->addWidget(referenceButton);

        auto* formLayout = new QVBoxLayout(form);
        plain = AddButton(form);
        tagged = AddButton(form);
        // Matches the value given to setDisableTag below, which is what exempts this button from
        // the skin.
        tagged->setProperty("Tag", 99);
        edit = new QLineEdit(QStringLiteral("*.*"), form);
        edit->setFixedSize(100, 20);
        edit->setFocusPolicy(Qt::NoFocus);
        for (QWidget* control : {static_cast<QWidget*>(plain), static_cast<QWidget*>(tagged),
                                 static_cast<QWidget*>(edit)}) {
            formLayout->addWidget(control);
        }
        // The window is shown and its events handled before a test takes pictures, so that layout
        // and first painting are done.
        window.show();
        QApplication::processEvents();
        skin->setDisableTag(99);
    }

    // Focus would change a button's look, so none takes it.
    static QPushButton* AddButton(QWidget* parent) {
        auto* button = new QPushButton(QStringLiteral("生成"), parent);
        // Same caption and size for every button, so that a difference between two pictures comes
        // from how they are drawn.
        button->setFixedSize(75, 25);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    }

    QWidget window;
    QWidget* form;
    TSkinData* skin;
    QPushButton* plain = nullptr;
    QPushButton* tagged = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* referenceButton = nullptr;
};

TEST_F(SkinnedForm, DrawsTheNamedKindsButLeavesAControlWithTheDisableTagAlone) {
    skin->setSkinControls(TSkinData::xcButton | TSkinData::xcEdit);
    skin->setActive(true);
    // The first check proves that the skin is drawing at all; without it the second would also
    // pass with a skin that did nothing.
    EXPECT_NE(Picture(plain), Picture(referenceButton));
    EXPECT_EQ(Picture(tagged), Picture(referenceButton));
}

TEST_F(SkinnedForm, LeavesKindsItIsNotToldToDrawAndUndoesItselfWhenInactive) {
    // There is no reference edit field as there is for buttons, so its look before the skin is
    // active serves as the baseline.
    const QImage platformEdit = Picture(edit);
    skin->setSkinControls(TSkinData::xcEdit);
    skin->setActive(true);
    EXPECT_EQ(Picture(plain), Picture(referenceButton));
    EXPECT_NE(Picture(edit), platformEdit);

    skin->setActive(false);
    EXPECT_FALSE(skin->active());
    // Switching off must restore the earlier look pixel for pixel, not merely change it again.
    EXPECT_EQ(Picture(edit), platformEdit);
}

TEST(MainWindowSkin, IsActiveForEveryKindAndNoControlCarriesTheDisableTag) {
    TForm1 form;
    const TSkinData* skin = form.SkinData1;
    EXPECT_TRUE(skin->active());
    EXPECT_EQ(skin->disableTag(), 99);
    EXPECT_EQ(skin->skinFormType(), TSkinData::sfMainform);
    // testFlags() is true when all of the given flags are set, so one missing kind fails the
    // check.
    EXPECT_TRUE(skin->skinControls().testFlags(TSkinData::xcButton | TSkinData::xcCombo |
                                               TSkinData::xcCheckBox | TSkinData::xcEdit |
                                               TSkinData::xcGroupBox | TSkinData::xcStatusBar |
                                               TSkinData::xcTab | TSkinData::xcScrollbar));
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        // A widget without the property gives an invalid QVariant, whose toInt() is 0, so untagged
        // controls pass.
        EXPECT_NE(control->property("Tag").toInt(), 99) << control->objectName().toStdString();
    }
}

}  // namespace
