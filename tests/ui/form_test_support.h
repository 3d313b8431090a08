#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QWidget;
class TForm1;

namespace kobrana::ui::testing {

/// The widget of a column of the window, found by its name.
QPlainTextEdit* ColumnWidget(const TForm1& form, const char* memoName);

/// The lines a column of the window shows.
QStringList ColumnLines(const TForm1& form, const char* memoName);

/// The text a group box shows as its caption, as a screen reader would read it.
QString ShownCaption(const QWidget* groupBox);

}  // namespace kobrana::ui::testing
