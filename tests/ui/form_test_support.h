#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "tests/ui/scripted_directory_dialog.h"

class QWidget;
class TForm1;

namespace kobrana::ui {
class ColumnView;
}

namespace kobrana::ui::testing {

/// The widget of a column of the window, found by its name.
ColumnView* ColumnWidget(const TForm1& form, const char* memoName);

/// The lines a column of the window shows.
QStringList ColumnLines(const TForm1& form, const char* memoName);

/// The text a group box shows as its caption, as a screen reader would read it.
QString ShownCaption(const QWidget* groupBox);

/// A fresh main window, shown on screen, with no directory chosen yet.
class ShownForm : public ::testing::Test {
  protected:
    ShownForm();
    ~ShownForm() override;
    void SetUp() override;

    std::unique_ptr<TForm1> form;
};

/// The main window with its folder chooser answered by `dialog`, and the steps of a listing.
class ListingForm : public ShownForm {
  protected:
    /// Presses "浏览目录", which asks `dialog` for a directory.
    void browse();
    /// Presses "生成".
    void generate();
    /// The text of status panel `index`.
    QString panel(int index) const;

    ScriptedDirectoryDialog dialog;
};

}  // namespace kobrana::ui::testing
